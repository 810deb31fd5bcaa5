// "Selvane - Address Book": the window from which the address book is managed.
#pragma once

#include "selvane/addressbook/store.h"
#include "selvane/ui/ui.h"

namespace selvane::addressbook {

class CAddressBookDialog : public ui::Dialog {
public:
    static constexpr std::string_view kCaption = "Selvane - Address Book";
    enum ControlId : int {
        kSendTobrin = 1401,
        kSendMyContactInfo,
        kAddFromFile,
        kManuallyAdd,
        kEditAddress,
        kLoadAddressBook,
        kClose,
    };

    explicit CAddressBookDialog(AddressBookStore& store) : store_(store) {}

    ui::DialogTemplate dialogTemplate() const override;
    void onCommand(int controlId, ui::Event event, int param) override;

private:
    AddressBookStore& store_;
};

// Runs the Address Book dialog modally.
int runAddressBookDialog(AddressBookStore& store, ui::Window* owner = nullptr);

}  // namespace selvane::addressbook
