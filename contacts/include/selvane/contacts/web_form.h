// Addresses of the maker's web forms and handing them to the browser.
#pragma once

#include <string>
#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::contacts {

// HKEY_CURRENT_USER setting that names the web server ("https://host[:port]"),
// so that a test server or a mirror can stand in for the maker's.
inline constexpr std::string_view kWebFormKey = "Quorrin\\Selvane\\WebForms";
inline constexpr std::string_view kWebFormBaseValue = "BaseAddress";
inline constexpr std::string_view kDefaultWebFormBase = "https://www.selvane.example";

inline constexpr std::string_view kContactFormPath = "/Emails/TobrinEmail/Registration.aspx";
inline constexpr std::string_view kInvitationFormPath = "/ASP/TobrinSendInfoEmail.aspx";

// The configured web server, without a trailing "/".
std::string WebFormServer();
// Full base addresses of the two forms on the configured server.
std::string ContactFormAddress();
std::string InvitationFormAddress();

// RFC 3986 percent-encoding: everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view value);

// One query built key by key; values are percent-encoded as they are added.
class QueryAddress {
public:
    explicit QueryAddress(std::string_view base) : address_(base) {}
    QueryAddress& add(std::string_view key, std::string_view value);
    const std::string& str() const { return address_; }

private:
    std::string address_;
    bool first_ = true;
};

// Opens the address in the user's browser. When the shell fails, tells the
// user to open it by hand (caption `captionWord`, exclamation icon). Returns
// whether the shell took it.
bool OpenWebForm(const std::string& address, std::string_view captionWord,
                 ui::Window* owner = nullptr);

}  // namespace selvane::contacts
