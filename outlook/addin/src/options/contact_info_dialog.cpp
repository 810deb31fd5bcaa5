/*
 * Runs the contact-information dialog over an OptionsRecord. onInit limits the fields and fills
 * them from the record only when saveContact is 1. OK runs accept, which trims and checks each
 * field, writes the values back and sets accepted to 1. Cancel and the close box both set accepted
 * to 0. The location drop-down and the free-text box beside it are handled by LocationChoice,
 * which is given both control ids.
 */
#include "options/contact_info_dialog.h"

#include "common/messages.h"
#include "common/text.h"

namespace selvane::mailward {

namespace {

constexpr int kNameLimit = 40;
constexpr int kEmailLimit = 150;
constexpr int kOwnLocationLimit = 30;

}  // namespace

ui::DialogTemplate ContactInfoDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Send Contact Information";
    t.width = 196;
    t.height = 150;
    t.controls = {
        {0, ControlKind::Static, "Please complete your contact information.", {8, 6, 180, 10}},
        {0, ControlKind::Static, "First Name:", {8, 22, 55, 10}},
        {kFirstName, ControlKind::Edit, "", {66, 20, 122, 13}},
        {0, ControlKind::Static, "Last Name:", {8, 38, 55, 10}},
        {kLastName, ControlKind::Edit, "", {66, 36, 122, 13}},
        {0, ControlKind::Static, "Email Address:", {8, 54, 55, 10}},
        {kEmail, ControlKind::Edit, "", {66, 52, 122, 13}},
        {0, ControlKind::Static, "Location:", {8, 70, 55, 10}},
        {kLocation, ControlKind::DropDownList, "", {66, 68, 55, 60}},
        {kOwnLocation, ControlKind::Edit, "", {124, 68, 64, 13}, ui::kDisabled},
        {kSave, ControlKind::CheckBox, "Save this information", {8, 90, 180, 10}},
        {kShowAgain, ControlKind::CheckBox, "Show this dialog box again", {8, 104, 180, 10}},
        {ui::kIdOk, ControlKind::Button, "OK", {80, 128, 50, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {138, 128, 50, 14}},
    };
    return t;
}

void ContactInfoDialog::onInit() {
    ui::Window& w = window();
    w.setLimit(kFirstName, kNameLimit);
    w.setLimit(kLastName, kNameLimit);
    w.setLimit(kEmail, kEmailLimit);
    location_.Init(w, kOwnLocationLimit);
    // Save always starts checked, whatever the record holds.
    w.setChecked(kSave, true);
    // With no record, or no saved contact, the fields stay empty, show-again is checked and Home
    // is chosen.
    if (record_ == nullptr || record_->saveContact != 1) {
        w.setChecked(kShowAgain, true);
        location_.Choose(w, LocationChoice::kHome);
        return;
    }
    w.setText(kFirstName, record_->contactFirstName);
    w.setText(kLastName, record_->contactLastName);
    w.setText(kEmail, record_->contactEmail);
    location_.ShowStored(w, record_->contactLocation);
    // Show-again follows the stored flag only when a contact was saved.
    w.setChecked(kShowAgain, record_->showContactDialog == 1);
}

void ContactInfoDialog::onCommand(int controlId, ui::Event event, int) {
    if (controlId == kLocation && event == ui::Event::SelectionChanged) {
        location_.OnSelectionChanged(window());
    } else if (controlId == ui::kIdOk && event == ui::Event::Clicked) {
        accept();
    } else if (controlId == ui::kIdCancel && event == ui::Event::Clicked) {
        // Cancel goes through onClose so accepted is cleared the same way as with the close box.
        onClose(ui::CloseReason::CloseBox);
        window().endDialog(ui::kIdCancel);
    }
}

// Returns true in every case. The only effect is clearing accepted.
bool ContactInfoDialog::onClose(ui::CloseReason) {
    if (record_ != nullptr) record_->accepted = 0;
    return true;
}

bool ContactInfoDialog::refuseBlank(int controlId, const std::string& text, const char* message) {
    if (!text.empty()) return false;
    ShowMessage(message, ui::Icon::Warning, ui::Buttons::Ok, &window());
    window().setFocus(controlId);
    return true;
}

void ContactInfoDialog::accept() {
    ui::Window& w = window();
    const std::string firstName = Trimmed(w.text(kFirstName));
    const std::string lastName = Trimmed(w.text(kLastName));
    const std::string email = Trimmed(w.text(kEmail));
    const std::string location = location_.Chosen(w);
    // A blank location puts focus on the own-location box when "Other" is chosen or nothing is
    // selected (index below 0), and otherwise on the drop-down.
    const int locationControl =
        w.currentIndex(kLocation) == LocationChoice::kOther || w.currentIndex(kLocation) < 0 ? kOwnLocation
                                                                                            : kLocation;
    // The checks short-circuit, so only the first blank field is warned about and focused, and the
    // dialog stays open.
    if (refuseBlank(kFirstName, firstName, "First Name cannot be blank") ||
        refuseBlank(kLastName, lastName, "Last Name cannot be blank") ||
        refuseBlank(kEmail, email, "Email Address cannot be blank") ||
        refuseBlank(locationControl, location, "Location cannot be blank")) {
        return;
    }
    // A null record is caught only after validation. It ends the dialog as Cancel with error 102.
    if (record_ == nullptr) {
        ShowMessage("An error occurred. Error: 102", ui::Icon::Error, ui::Buttons::Ok, &w);
        w.endDialog(ui::kIdCancel);
        return;
    }
    record_->contactFirstName = firstName;
    record_->contactLastName = lastName;
    record_->contactEmail = email;
    record_->contactLocation = location;
    // Unchecking Save stores saveContact 0 and forces showContactDialog to 1, ignoring the
    // show-again box.
    if (w.isChecked(kSave)) {
        record_->saveContact = 1;
        record_->showContactDialog = w.isChecked(kShowAgain) ? 1 : 0;
    } else {
        record_->saveContact = 0;
        record_->showContactDialog = 1;
    }
    // accepted is set only after every field has been written.
    record_->accepted = 1;
    w.endDialog(ui::kIdOk);
}

}  // namespace selvane::mailward
