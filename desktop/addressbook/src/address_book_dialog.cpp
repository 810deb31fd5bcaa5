/*
 * Builds the address book's main menu, a single column of seven buttons, and sends each click to
 * the matching action on the shared store. Sending Tobrin and sending contact info go to the
 * contact-exchange functions. Adding from a file and loading a book go to command functions that
 * receive the store. Manual add and edit open nested modal dialogs over this window. Close ends
 * the dialog with kClose as its result code.
 */
#include "selvane/addressbook/address_book_dialog.h"

#include <array>
#include <utility>

#include "selvane/addressbook/contact_exchange.h"
#include "selvane/addressbook/edit_address_dialog.h"
#include "selvane/addressbook/import.h"
#include "selvane/addressbook/manual_add_dialog.h"

namespace selvane::addressbook {

ui::DialogTemplate CAddressBookDialog::dialogTemplate() const {
    static constexpr std::array<std::pair<int, std::string_view>, 7> kButtons = {{
        {kSendTobrin, "Send Tobrin"},
        {kSendMyContactInfo, "Send My Contact Info"},
        {kAddFromFile, "Add New Contact From File"},
        {kManuallyAdd, "Manually Add A Contact "},
        {kEditAddress, "Edit Address"},
        {kLoadAddressBook, "Load Address Book"},
        {kClose, "&Close"},
    }};
    ui::DialogTemplate t;
    t.caption = std::string(kCaption);
    t.width = 150;
    constexpr int kTop = 10, kStep = 20, kButtonHeight = 14;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        // Buttons are stacked 20 units apart, starting 10 down, so the seventh (Close) sits at 10
        // + 6 * 20 = 130.
        const int y = kTop + static_cast<int>(i) * kStep;
        t.controls.push_back({kButtons[i].first, ui::ControlKind::Button, std::string(kButtons[i].second),
                              {15, y, 120, kButtonHeight}});
    }
    // The height leaves room below the last row: 10 + 7 * 20 + 2 = 152, which clears Close's
    // bottom edge at 130 + 14 = 144.
    t.height = kTop + static_cast<int>(kButtons.size()) * kStep + 2;
    return t;
}

void CAddressBookDialog::onCommand(int controlId, ui::Event event, int /*param*/) {
    // Only clicks act; every other notification from the buttons is ignored.
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kSendTobrin: openSendTobrin(&window()); break;
        case kSendMyContactInfo: openSendMyContactInfo(&window()); break;
        case kAddFromFile: addNewContactFromFileCommand(store_, &window()); break;
        case kManuallyAdd: {
            // The nested dialog holds the store by reference, so whatever it adds is seen by later
            // commands from this menu.
            CManualAddDialog dialog(store_);
            ui::current().runModal(dialog, &window());
            break;
        }
        case kEditAddress: {
            CEditAddressDialog dialog(store_);
            ui::current().runModal(dialog, &window());
            break;
        }
        case kLoadAddressBook: loadAddressBookCommand(store_, &window()); break;
        case kClose: window().endDialog(kClose); break;
        default: break;
    }
}

int runAddressBookDialog(AddressBookStore& store, ui::Window* owner) {
    CAddressBookDialog dialog(store);
    return ui::current().runModal(dialog, owner);
}

}  // namespace selvane::addressbook
