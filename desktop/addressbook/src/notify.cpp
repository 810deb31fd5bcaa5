/*
 * Shows a message box under the program's caption and returns the answer the box reports.
 */
#include "selvane/addressbook/notify.h"

#include "selvane/addressbook/messages.h"

namespace selvane::addressbook {

int tell(std::string_view text, ui::Icon icon, ui::Buttons buttons, ui::Window* owner) {
    return ui::current().messageBox(text, text::kCaption, buttons, icon, owner);
}

}  // namespace selvane::addressbook
