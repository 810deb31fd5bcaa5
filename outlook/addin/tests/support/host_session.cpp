#include "host_session.h"

#include <unistd.h>

#include "selvane/platform/registry.h"

namespace selvane::mailward::testing {

// The zeroed buffer gives "" when the call fails; longer texts are cut to 127 characters.
std::string MenuString(HMENU menu, int position) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Matches the text exactly, including the "&" accelerator marker.
HMENU AddinPopup(const outlook::host::Window& window) {
    HMENU bar = window.menu();
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        if (MenuString(bar, i) == "S&elvane") return GetSubMenu(bar, i);
    }
    return nullptr;
}

UINT CommandId(const outlook::host::Window& window, const std::string& text) {
    HMENU popup = AddinPopup(window);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        if (MenuString(popup, i) == text) return GetMenuItemID(popup, i);
    }
    return 0;
}

// Errors are ignored here, unlike the options fixture's asserting helper.
void StoreSetting(std::string_view key, std::string_view name, std::string_view value) {
    namespace reg = platform::registry;
    reg::Key opened;
    reg::Key::Create(reg::Root::CurrentUser, key, opened);
    opened.WriteString(name, value);
}

// Process id plus a counter keeps scopes apart across processes and across the tests of one
// process.
std::string NextSemaphoreScope() {
    static int counter = 0;
    return "host-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace selvane::mailward::testing
