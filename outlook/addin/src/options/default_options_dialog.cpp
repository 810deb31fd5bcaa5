/*
 * Runs the dialog that edits the saved default options held in an OptionsRecord the caller owns.
 * dialogTemplate lays out the controls and onInit copies the record into them. onCommand sends
 * Default..., Done and Cancel to reset, accept and cancel, and passes every other click to the
 * shared encrypt_choices helpers. Only accept writes the chosen options into the record. reset
 * changes the controls alone, and Cancel or the close box just set accepted to 0, so the caller
 * can tell from accepted whether there is a result to store.
 */
#include "options/default_options_dialog.h"

#include "common/messages.h"
#include "options/encrypt_choices.h"

namespace selvane::mailward {

namespace choices = encrypt_choices;

ui::DialogTemplate DefaultOptionsDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Default Options";
    t.width = 234;
    t.height = 214;
    // The two ui::kGroupStart radios start separate groups, so binding (bind or password only) and
    // content (entire email or attachments only) are chosen independently. The extra-password box
    // sits between the two binding radios on screen.
    t.controls = {
        {kEncrypt, ControlKind::CheckBox, "Automatically Encrypt Outgoing Emails", {10, 8, 214, 10}},
        {kDecrypt, ControlKind::CheckBox, "Automatically Decrypt Incoming Emails", {10, 22, 214, 10}},
        {0, ControlKind::GroupBox, "Default settings for 'Encrypt' button", {7, 38, 220, 118}},
        {choices::kBindRadio, ControlKind::Radio, "Bind to recipients computer", {14, 52, 200, 10},
         ui::kGroupStart},
        {choices::kPasswordOnlyRadio, ControlKind::Radio,
         "Do not bind to recipients computer. Encrypt using password only", {14, 80, 206, 10}},
        {choices::kAddPassword, ControlKind::CheckBox, "Add additional password", {26, 65, 180, 10}},
        {choices::kEntireEmailRadio, ControlKind::Radio, "Encrypt entire email (Message and Attachment)",
         {14, 100, 206, 10}, ui::kGroupStart},
        {choices::kAttachmentsOnlyRadio, ControlKind::Radio, "Encrypt attachments only", {14, 114, 206, 10}},
        {0, ControlKind::Static, "Days Valid For:", {14, 134, 60, 10}},
        {choices::kDays, ControlKind::DropDownList, "", {80, 132, 80, 90}},
        {kShowContactDialog, ControlKind::CheckBox, "Show 'Send Contact Information' dialog box", {10, 162, 214, 10}},
        {kEnableAllWarnings, ControlKind::CheckBox, "Enable All Warnings", {10, 176, 214, 10}},
        {kReset, ControlKind::Button, "Default...", {10, 194, 60, 14}},
        {ui::kIdOk, ControlKind::Button, "Done", {110, 194, 55, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {170, 194, 55, 14}},
    };
    return t;
}

void DefaultOptionsDialog::onInit() {
    ui::Window& w = window();
    // Fills the days list before anything selects from it, and does so even without a record, so
    // the list has items either way.
    choices::Init(w);
    if (record_ == nullptr) return;
    w.setChecked(kEncrypt, record_->encrypt == 1);
    w.setChecked(kDecrypt, record_->decrypt == 1);
    w.setChecked(kShowContactDialog, record_->showContactDialog == 1);
    // Starts unchecked whatever the record holds: this box can only switch the three warnings back
    // on at accept, and does not show their current state.
    w.setChecked(kEnableAllWarnings, false);
    choices::Show(w, *record_);
}

void DefaultOptionsDialog::onCommand(int controlId, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kReset: reset(); break;
        case ui::kIdOk: accept(); break;
        case ui::kIdCancel: cancel(); break;
        default: choices::OnClicked(window(), controlId); break;
    }
}

bool DefaultOptionsDialog::onClose(ui::CloseReason) {
    if (record_ != nullptr) record_->accepted = 0;
    return true;
}

// After a Yes, puts the controls back to the built-in choices. The record is untouched until Done,
// so a Cancel afterwards still discards the reset.
void DefaultOptionsDialog::reset() {
    ui::Window& w = window();
    const int answer = ShowMessage("Are you sure you want to reset the changes made\nto the Default options?",
                                   ui::Icon::Warning, ui::Buttons::YesNo, &w);
    if (answer != ui::kAnswerYes) return;
    w.setChecked(kDecrypt, true);
    w.setChecked(kEncrypt, false);
    choices::ShowBuiltIn(w);
    w.setChecked(kShowContactDialog, true);
    w.setChecked(kEnableAllWarnings, true);
}

void DefaultOptionsDialog::accept() {
    ui::Window& w = window();
    if (record_ == nullptr) {
        ShowMessage("An error occurred. Error: 101", ui::Icon::Error, ui::Buttons::Ok, &w);
        w.endDialog(ui::kIdCancel);
        return;
    }
    record_->encrypt = w.isChecked(kEncrypt) ? 1 : 0;
    record_->decrypt = w.isChecked(kDecrypt) ? 1 : 0;
    choices::Read(w, *record_);
    record_->showContactDialog = w.isChecked(kShowContactDialog) ? 1 : 0;
    // An unchecked box leaves the three warning switches as they were; it never turns them off.
    if (w.isChecked(kEnableAllWarnings)) {
        record_->showWordWarning = 1;
        record_->showEncryptWarning = 1;
        record_->showReplyWarning = 1;
    }
    record_->accepted = 1;
    w.endDialog(ui::kIdOk);
}

void DefaultOptionsDialog::cancel() {
    if (record_ != nullptr) record_->accepted = 0;
    window().endDialog(ui::kIdCancel);
}

}  // namespace selvane::mailward
