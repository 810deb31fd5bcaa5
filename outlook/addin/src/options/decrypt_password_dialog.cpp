/*
 * Asks for a password into a DecryptPasswordRecord. OK sets accepted to 1 and either stores the
 * trimmed password with status 0 or sets status kBlankEntry. Cancel and the close box set both
 * accepted and status to 0. Password strings are overwritten with WipeText before release, and the
 * field is emptied before the dialog ends.
 */
#include "options/decrypt_password_dialog.h"

#include "common/text.h"

namespace selvane::mailward {

void WipeText(std::string& text) {
    // The writes go through a volatile pointer so they are not dropped as dead stores before
    // clear.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
    text.clear();
}

DecryptPasswordRecord::~DecryptPasswordRecord() { WipeText(password); }

ui::DialogTemplate DecryptPasswordDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Password Protected Email";
    t.width = 212;
    t.height = 97;
    t.controls = {
        {0, ControlKind::Static, "This email / file has been encrypted with a password.", {8, 6, 196, 10}},
        {kPrompt, ControlKind::Static, "Please enter a password to decrypt the email.", {8, 20, 196, 18}},
        {0, ControlKind::Static, "Password:", {8, 46, 44, 10}},
        {kPassword, ControlKind::Edit, "", {56, 44, 148, 13}, ui::kMasked},
        {ui::kIdOk, ControlKind::Button, "OK", {92, 74, 54, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {150, 74, 54, 14}},
    };
    return t;
}

void DecryptPasswordDialog::onInit() {
    ui::Window& w = window();
    if (record_ != nullptr && !record_->prompt.empty()) w.setText(kPrompt, record_->prompt);
    w.setText(kPassword, "");
    w.setLimit(kPassword, kPasswordLimit);
    w.setFocus(kPassword);
}

void DecryptPasswordDialog::onCommand(int controlId, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    if (controlId == ui::kIdOk) {
        accept();
    } else if (controlId == ui::kIdCancel) {
        // Cancel goes through onClose so the record is reset the same way as with the close box.
        onClose(ui::CloseReason::CloseBox);
        window().endDialog(ui::kIdCancel);
    }
}

bool DecryptPasswordDialog::onClose(ui::CloseReason) {
    if (record_ != nullptr) {
        record_->status = 0;
        record_->accepted = 0;
    }
    return true;
}

void DecryptPasswordDialog::accept() {
    ui::Window& w = window();
    if (record_ != nullptr) {
        record_->accepted = 1;
        // The raw text is wiped once the trimmed copy exists, so only the copy survives.
        std::string typed = w.text(kPassword);
        std::string entry = Trimmed(typed);
        WipeText(typed);
        // A blank entry leaves any previous password in place.
        if (entry.empty()) {
            record_->status = DecryptPasswordRecord::kBlankEntry;
        } else {
            // The old password is wiped before the new one is moved in.
            WipeText(record_->password);
            record_->password = std::move(entry);
            record_->status = 0;
        }
    }
    // The field is emptied even when there is no record.
    w.setText(kPassword, "");
    w.endDialog(ui::kIdOk);
}

}  // namespace selvane::mailward
