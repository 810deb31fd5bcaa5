/*
 * Shows every add-in message box through the current UI backend.
 */
#include "common/messages.h"

namespace selvane::mailward {

int ShowMessage(std::string_view text, ui::Icon icon, ui::Buttons buttons, ui::Window* owner,
                std::string_view caption) {
    // The caption moves ahead of buttons and icon in messageBox's argument order.
    return ui::current().messageBox(text, caption, buttons, icon, owner);
}

}  // namespace selvane::mailward
