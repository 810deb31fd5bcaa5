/*
 * Runs the Edit Address dialog: a sorted drop-down of every contact, the five contact fields below
 * it, and Save Changes, Delete and Close buttons. Each selection change clears the fields, finds
 * the contact whose list text equals the selected item, fills the fields from it and keeps its
 * index in shown_. Saving checks the fields and refuses a duplicate of another contact, then
 * replaces the shown contact and rewrites the file. Deleting asks first, then removes the contact
 * and rewrites the file. Both actions run through runGuarded and refresh the list and the fields
 * afterwards.
 */
#include "selvane/addressbook/edit_address_dialog.h"

#include "selvane/addressbook/contact_fields.h"
#include "selvane/addressbook/guarded.h"
#include "selvane/addressbook/messages.h"
#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {

std::string selectContactItemText(const ContactRecord& contact) {
    std::string item(firstCharacter(contact.firstName.view()));
    item += '.';
    item += contact.lastName.view();
    item += "   ";
    item += contact.location.view();
    item += "   ";
    item += contact.email.view();
    return item;
}

ui::DialogTemplate CEditAddressDialog::dialogTemplate() const {
    ui::DialogTemplate t;
    t.caption = std::string(kCaption);
    t.width = 240;
    t.height = 150;
    t.controls.push_back({0, ui::ControlKind::Static, "Select Contact:", {10, 12, 60, 8}});
    t.controls.push_back(
        {kSelectContact, ui::ControlKind::DropDownList, "", {75, 10, 150, 80}, ui::kSorted | ui::kVScroll});
    auto fields = contactFieldControls(32);
    t.controls.insert(t.controls.end(), fields.begin(), fields.end());
    // The buttons sit 6 units below the contact fields, which start at 32.
    const int y = 32 + kContactFieldsHeight + 6;
    t.controls.push_back({kSaveChanges, ui::ControlKind::Button, "&Save Changes", {30, y, 60, 14}, ui::kDefault});
    t.controls.push_back({kDelete, ui::ControlKind::Button, "Dele&te Contact", {95, y, 60, 14}});
    t.controls.push_back({kClose, ui::ControlKind::Button, "&Close", {160, y, 50, 14}});
    return t;
}

void CEditAddressDialog::onInit() {
    ContactFields(window()).setLimits();
    fillList();
    showSelected();
}

void CEditAddressDialog::onCommand(int controlId, ui::Event event, int /*param*/) {
    if (controlId == kSelectContact && event == ui::Event::SelectionChanged) {
        showSelected();
        return;
    }
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kSaveChanges: saveChanges(); break;
        case kDelete: deleteContact(); break;
        case kClose: window().endDialog(kClose); break;
        default: break;
    }
}

// Escape does not close the dialog; every other close request does.
bool CEditAddressDialog::onClose(ui::CloseReason reason) { return reason != ui::CloseReason::Escape; }

void CEditAddressDialog::fillList() {
    window().clearItems(kSelectContact);
    for (const auto& contact : store_.contacts()) window().addItem(kSelectContact, selectContactItemText(contact));
    // The first sorted item becomes current so that showSelected has a contact to show.
    if (window().itemCount(kSelectContact) > 0) window().setCurrentIndex(kSelectContact, 0);
}

std::optional<std::size_t> CEditAddressDialog::contactOfSelection() const {
    const int selected = window().currentIndex(kSelectContact);
    if (selected < 0) return std::nullopt;
    const std::string item = window().itemText(kSelectContact, selected);
    const auto& contacts = store_.contacts();
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // The first contact in store order whose text matches is taken.
        if (selectContactItemText(contacts[i]) == item) return i;
    }
    return std::nullopt;
}

void CEditAddressDialog::showSelected() {
    // The buttons start disabled and are enabled only once a contact is found, so the actions have
    // a shown contact to work on.
    window().setEnabled(kSaveChanges, false);
    window().setEnabled(kDelete, false);
    ContactFields fields(window());
    fields.clearAll();
    shown_ = contactOfSelection();
    if (!shown_) return;
    fields.fill(store_.contacts()[*shown_]);
    window().setEnabled(kSaveChanges, true);
    window().setEnabled(kDelete, true);
}

void CEditAddressDialog::saveChanges() {
    runGuarded(&window(), [&] {
        if (!shown_) return;
        const auto record = ContactFields(window()).checkedRecord(kEditAddressChecks);
        if (!record) return;
        // Compared by value to skip the edited contact itself; any other entry equal to it in
        // every field is skipped as well.
        const ContactRecord stored = store_.contacts()[*shown_];
        for (const auto& contact : store_.contacts()) {
            if (contact == stored) continue;  // the edited contact itself
            if (sameNameEmailAndLocation(contact, *record)) {
                tell(text::kDuplicateContact, ui::Icon::Warning, ui::Buttons::Ok, &window());
                return;
            }
        }
        // The edited contact is removed and the new one is appended, so its place in the store
        // changes; the sorted list does not show that order.
        store_.RemoveContact(*shown_);
        store_.AddContact(*record);
        store_.SaveAddressBook();  // a failure keeps the new list in memory; the store has said so
        // Refilling selects the first sorted item, so after a save the fields show that contact,
        // not necessarily the edited one.
        fillList();
        showSelected();
    });
}

void CEditAddressDialog::deleteContact() {
    runGuarded(&window(), [&] {
        if (!shown_) return;
        if (tell(text::kAskDelete, ui::Icon::Question, ui::Buttons::YesNo, &window()) != ui::kAnswerYes) return;
        // The position is read before removal so that a neighbouring item can be selected
        // afterwards.
        const int position = window().currentIndex(kSelectContact);
        store_.RemoveContact(*shown_);
        shown_.reset();
        // A failed save still leaves the contact removed from memory; the user is told the change
        // is not permanent.
        if (store_.SaveAddressBook() != 1) {
            tell(text::kChangesNotPermanent, ui::Icon::None, ui::Buttons::Ok, &window());
        }
        // Only this one item is removed instead of refilling the list, so the selection stays near
        // the deleted place.
        if (position >= 0) window().removeItem(kSelectContact, position);
        const int remaining = window().itemCount(kSelectContact);
        // Keeps the same position, or the last item when the deleted one was last: with 3 items,
        // deleting position 2 leaves 2 items and selects position 1.
        if (remaining > 0) window().setCurrentIndex(kSelectContact, position < remaining ? position : remaining - 1);
        showSelected();
    });
}

}  // namespace selvane::addressbook
