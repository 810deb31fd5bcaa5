/*
 * Runs two modal notices, each with an "always show" box tied to an int switch in the caller's
 * record. While the dialog is open it copies the box into that int, and after the modal loop
 * returns DoModal stores the int in the defaults key, whatever closed the dialog. A null pointer
 * turns off both the copy and the store. The Word warning takes the box however it closes; the
 * encryption notice takes it only on OK.
 */
#include "options/warning_notices.h"

#include "options/options_store.h"

namespace selvane::mailward {

// ---- Word editor warning

ui::DialogTemplate WordWarningDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Microsoft Word Editor Warning";
    t.width = 260;
    t.height = 150;
    t.controls = {
        {0, ControlKind::Static,
         "The Selvane toolbar might not be available if you are using Microsoft Word as your email editor. ",
         {8, 6, 244, 18}},
        {0, ControlKind::Static, "To use Selvane with Microsoft Word as your email editor in Outlook:",
         {8, 28, 244, 10}},
        {0, ControlKind::Static,
         "\u2022 Select the \"Selvane: Encrypt next email\" button in the main window before pressing New "
         "for every message that is to be encrypted.",
         {16, 42, 236, 26}},
        {0, ControlKind::Static, "OR", {16, 70, 236, 10}},
        {0, ControlKind::Static,
         "\u2022 Switch off Microsoft Word as your email editor on the Mail Format tab of Outlook's "
         "Tools > Options.",
         {16, 82, 236, 26}},
        {kAlwaysShow, ControlKind::CheckBox, "Always show this warning.", {8, 112, 160, 10}, ui::kChecked},
        {ui::kIdOk, ControlKind::Button, "Ok", {196, 130, 56, 14}, ui::kDefault},
    };
    return t;
}

int WordWarningDialog::DoModal(ui::Window* owner) {
    const int result = ui::current().runModal(*this, owner);
    // Stores the value left by takeCheckBox, which is set the same way for OK and for the close
    // box.
    if (value_ != nullptr) WriteShowWordWarning(*value_);
    return result;
}

// The box starts checked each time the notice opens, so unticking it is always a choice made in
// this showing.
void WordWarningDialog::onInit() { window().setChecked(kAlwaysShow, true); }

void WordWarningDialog::takeCheckBox() {
    // Writes 1 or 0, the values FlagText stores as TRUE or FALSE.
    if (value_ != nullptr) *value_ = window().isChecked(kAlwaysShow) ? 1 : 0;
}

void WordWarningDialog::onCommand(int controlId, ui::Event event, int) {
    // Only a click on OK ends the dialog here; other commands are ignored.
    if (controlId == ui::kIdOk && event == ui::Event::Clicked) {
        takeCheckBox();
        window().endDialog(ui::kIdOk);
    }
}

bool WordWarningDialog::onClose(ui::CloseReason) {
    // However it is closed, the box says whether to warn again.
    takeCheckBox();
    return true;
}

// ---- Encryption information notice

ui::DialogTemplate EncryptNoticeDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane";
    t.width = 220;
    t.height = 70;
    t.controls = {
        {0, ControlKind::Static, "Email will be encrypted with your default preferences once you click on 'Send'.",
         {8, 6, 204, 18}},
        {kAlwaysShow, ControlKind::CheckBox, "Always show this information", {8, 30, 150, 10}, ui::kChecked},
        {ui::kIdOk, ControlKind::Button, "OK", {156, 50, 56, 14}, ui::kDefault},
    };
    return t;
}

int EncryptNoticeDialog::DoModal(ui::Window* owner) {
    const int result = ui::current().runModal(*this, owner);
    // After a close without OK this stores the 1 set by onClose.
    if (value_ != nullptr) WriteShowEncryptWarning(*value_);
    return result;
}

void EncryptNoticeDialog::onInit() { window().setChecked(kAlwaysShow, true); }

void EncryptNoticeDialog::onCommand(int controlId, ui::Event event, int) {
    if (controlId == ui::kIdOk && event == ui::Event::Clicked) {
        // Unticking the box and pressing OK is the only path here that stores 0.
        if (value_ != nullptr) *value_ = window().isChecked(kAlwaysShow) ? 1 : 0;
        window().endDialog(ui::kIdOk);
    }
}

bool EncryptNoticeDialog::onClose(ui::CloseReason) {
    // Closing without OK keeps the notice coming.
    if (value_ != nullptr) *value_ = 1;
    return true;
}

}  // namespace selvane::mailward
