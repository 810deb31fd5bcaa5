/*
 * Modal dialog that asks for the password of an encrypted file, with a prompt, a masked edit
 * field, OK and Cancel. On OK the entered text, trimmed of outer blanks, is kept in password_. It
 * stays there until the next OK or destruction wipes it.
 */
#include "selvane/companion/password_dialog.h"

#include "selvane/engine/wipe_text.h"

namespace selvane::companion {

namespace {
// Strips only spaces and tabs at both ends: " s3cret " gives "s3cret", and an all-blank entry
// gives an empty string.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
}  // namespace

// The password is wiped on destruction, so no copy outlives the dialog object.
CPasswordDialog::~CPasswordDialog() { wipe(); }

void CPasswordDialog::wipe() { engine::wipeText(password_); }

ui::DialogTemplate CPasswordDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Tobrin - Password Protected File";
    t.width = 204;
    t.height = 78;
    t.controls = {
        {0, ControlKind::Static,
         "This file has been encrypted with a password.  Please enter a password to decrypt.",
         {7, 7, 190, 20}},
        {0, ControlKind::Static, "Password:", {7, 33, 40, 10}},
        {kPassword, ControlKind::Edit, "", {50, 31, 147, 13}, ui::kMasked | ui::kHScroll},
        {ui::kIdOk, ControlKind::Button, "OK", {91, 57, 50, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {147, 57, 50, 14}},
    };
    return t;
}

void CPasswordDialog::onInit() {
    window().setLimit(kPassword, kPasswordLimit);
    window().setFocus(kPassword);
}

void CPasswordDialog::onCommand(int controlId, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    if (controlId == ui::kIdOk) {
        // The previous entry is wiped before it is replaced, and the untrimmed text read from the
        // field is wiped once trimmed, so only password_ holds the password.
        wipe();
        std::string entered = window().text(kPassword);
        password_ = TrimBlanks(entered);
        engine::wipeText(entered);
        window().endDialog(ui::kIdOk);
    } else if (controlId == ui::kIdCancel) {
        window().endDialog(ui::kIdCancel);
    }
}

}  // namespace selvane::companion
