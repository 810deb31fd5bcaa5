/*
 * Checks the address book dialog: its caption, and that its buttons run top to bottom in a set
 * order. For four of its buttons, it checks that a click opens the matching dialog under the
 * headless UI with no message box shown.
 */
#include "selvane/addressbook/address_book_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "book_fixture.h"
#include "selvane/addressbook/edit_address_dialog.h"
#include "selvane/addressbook/manual_add_dialog.h"
#include "selvane/ui/headless.h"

namespace selvane::addressbook {
namespace {

using ui::DialogDriver;

TEST(AddressBookDialog, ButtonsTopToBottom) {
    AddressBookStore store;
    const auto t = CAddressBookDialog(store).dialogTemplate();
    EXPECT_EQ(t.caption, "Selvane - Address Book");
    std::vector<std::string> texts;
    int lastY = -1;
    for (const auto& control : t.controls) {
        texts.push_back(control.text);
        // Each control must sit strictly lower than the one before it.
        EXPECT_GT(control.rect.y, lastY);
        lastY = control.rect.y;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Send Tobrin", "Send My Contact Info", "Add New Contact From File",
                                                "Manually Add A Contact ", "Edit Address", "Load Address Book",
                                                "&Close"}));
}

struct ButtonCase {
    std::string name;
    int button;
    std::string dialog;
};

class AddressBookButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(AddressBookButton, OpensItsDialog) {
    const auto& c = GetParam();
    testing::TempFolder folder;
    // The contact dialogs keep the user's details in the registry; use a private one.
    platform::testing::ScopedEnv registry("SELVANE_REGISTRY_DIR", folder.file("registry"));
    AddressBookStore store;
    store.SetPath(folder.file("AddressBook.QRNA"));
    ui::ScopedHeadlessUi ui;
    // The first script clicks the button under test, then Close; the second closes the dialog that
    // button opened with the close box.
    ui->inDialog(std::string(CAddressBookDialog::kCaption), [&](DialogDriver& d) {
        d.click(c.button);
        d.click(CAddressBookDialog::kClose);
    });
    ui->inDialog(c.dialog, [](DialogDriver& d) { d.pressCloseBox(); });
    runAddressBookDialog(store);
    // Zero pending means every scripted dialog was shown and run.
    EXPECT_EQ(ui->pending(), 0u);
    // Exactly these two dialogs, in this order.
    EXPECT_EQ(ui->dialogsShown(), (std::vector<std::string>{std::string(CAddressBookDialog::kCaption), c.dialog}));
    EXPECT_TRUE(ui->messageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AddressBookButton,
    ::testing::Values(ButtonCase{"send_tobrin", CAddressBookDialog::kSendTobrin, "Selvane - Send Tobrin"},
                      ButtonCase{"send_contact_info", CAddressBookDialog::kSendMyContactInfo,
                                 "Selvane - Send Contact Information"},
                      ButtonCase{"manually_add", CAddressBookDialog::kManuallyAdd,
                                 std::string(CManualAddDialog::kCaption)},
                      ButtonCase{"edit_address", CAddressBookDialog::kEditAddress,
                                 std::string(CEditAddressDialog::kCaption)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace selvane::addressbook
