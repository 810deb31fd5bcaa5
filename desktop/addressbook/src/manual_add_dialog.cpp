/*
 * Dialog for typing one contact, optionally opened with a record's fields filled in. Save checks
 * the fields and refuses a contact whose names, email and location match a stored one. It then
 * writes the contact to the book file and only afterwards adds it to the store, clearing the text
 * fields for the next entry. Closing asks about an unsaved first name.
 */
#include "selvane/addressbook/manual_add_dialog.h"

#include <algorithm>

#include "selvane/addressbook/contact_fields.h"
#include "selvane/addressbook/guarded.h"
#include "selvane/addressbook/messages.h"
#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {

ui::DialogTemplate CManualAddDialog::dialogTemplate() const {
    ui::DialogTemplate t;
    t.caption = std::string(kCaption);
    t.width = 240;
    t.height = 128;
    t.controls = contactFieldControls(10);
    // The buttons sit 6 units below the contact fields, which start at 10.
    const int y = 10 + kContactFieldsHeight + 6;
    t.controls.push_back({kSave, ui::ControlKind::Button, "&Save", {40, y, 50, 14}, ui::kDefault});
    t.controls.push_back({kClear, ui::ControlKind::Button, "C&lear", {95, y, 50, 14}});
    t.controls.push_back({kClose, ui::ControlKind::Button, "&Close", {150, y, 50, 14}});
    return t;
}

void CManualAddDialog::onInit() {
    ContactFields fields(window());
    fields.setLimits();
    if (prefill_) fields.fill(*prefill_);
}

void CManualAddDialog::onCommand(int controlId, ui::Event event, int /*param*/) {
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kSave: save(); break;
        case kClear: ContactFields(window()).clearTexts(); break;
        case kClose: window().endDialog(kClose); break;
        default: break;
    }
}

bool CManualAddDialog::onClose(ui::CloseReason reason) {
    // Escape never closes this dialog.
    if (reason == ui::CloseReason::Escape) return false;
    // With no first name there is nothing worth keeping, so the dialog closes without asking.
    if (window().text(field_id::kFirstName).empty()) return true;
    const int answer = tell(text::kAskSaveContact, ui::Icon::Question, ui::Buttons::YesNoCancel, &window());
    if (answer == ui::kAnswerYes) save();
    // Only No closes; Yes saves and keeps the dialog open, and Cancel keeps it open unchanged.
    return answer == ui::kAnswerNo;
}

void CManualAddDialog::save() {
    runGuarded(&window(), [&] {
        ContactFields fields(window());
        const auto record = fields.checkedRecord(kManuallyAddChecks);
        if (!record) return;
        const auto& contacts = store_.contacts();
        if (std::any_of(contacts.begin(), contacts.end(),
                        [&](const ContactRecord& c) { return sameNameEmailAndLocation(c, *record); })) {
            tell(text::kDuplicateContact, ui::Icon::Warning, ui::Buttons::Ok, &window());
            return;
        }
        // The file is written first, so a failed write, already reported by the store, leaves the
        // store and the typed fields as they were.
        if (store_.WriteContact(*record, 1) != 1) return;
        store_.AddContact(*record);
        tell(text::kContactsAdded, ui::Icon::None, ui::Buttons::Ok, &window());
        fields.clearTexts();
    });
}

}  // namespace selvane::addressbook
