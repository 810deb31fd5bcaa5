/*
 * Finds the forms' web server from the registry, falling back to the built-in default, and opens a
 * finished address in the browser, showing it to the user when the shell refuses.
 */
#include "selvane/contacts/web_form.h"

#include "selvane/platform/registry.h"
#include "selvane/platform/shell.h"

namespace selvane::contacts {

namespace reg = platform::registry;

std::string WebFormServer() {
    std::string server(kDefaultWebFormBase);
    reg::Key key;
    std::string configured;
    if (reg::Key::Open(reg::Root::CurrentUser, kWebFormKey, reg::Access::Read, key) ==
            platform::ERROR_SUCCESS &&
        key.ReadString(kWebFormBaseValue, configured) == platform::ERROR_SUCCESS) {
        while (!configured.empty() && configured.back() == '/') configured.pop_back();
        if (!configured.empty()) server = configured;
    }
    return server;
}

std::string ContactFormAddress() { return WebFormServer() + std::string(kContactFormPath); }
std::string InvitationFormAddress() { return WebFormServer() + std::string(kInvitationFormPath); }

bool OpenWebForm(const std::string& address, std::string_view captionWord, ui::Window* owner) {
    // A result above 32 counts as success; anything else leads to the warning with the full
    // address.
    if (platform::shell::OpenWithDefaultHandler(address) > 32) return true;
    ui::current().messageBox("An error occurred. Please browse " + address +
                                 "\nmanually from your Web browser!",
                             captionWord, ui::Buttons::Ok, ui::Icon::Warning, owner);
    return false;
}

}  // namespace selvane::contacts
