// "Edit Address": picks a contact from a sorted list, changes or deletes it,
// and rewrites the address-book file after each change.
#pragma once

#include <optional>
#include <string>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/ui/ui.h"

namespace selvane::addressbook {

// The text a contact shows in "Select Contact:": first character of the first
// name, ".", last name, three spaces, location, three spaces, e-mail address.
std::string selectContactItemText(const ContactRecord& contact);

class CEditAddressDialog : public ui::Dialog {
public:
    static constexpr std::string_view kCaption = "Selvane - Edit Address";
    enum ControlId : int { kSelectContact = 1301, kSaveChanges = 1302, kDelete = 1303, kClose = 1304 };

    explicit CEditAddressDialog(AddressBookStore& store) : store_(store) {}

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void fillList();
    void showSelected();
    void saveChanges();
    void deleteContact();
    // The first contact, in list order, whose item text is the selected item's.
    std::optional<std::size_t> contactOfSelection() const;

    AddressBookStore& store_;
    std::optional<std::size_t> shown_;  // index in the store's contact list
};

}  // namespace selvane::addressbook
