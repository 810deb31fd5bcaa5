/*
 * Shows a modal warning that the message carries attachments that are already encrypted, and
 * stores the answer in SendState. Once the user picks Continue Sending, later calls return true at
 * once. Any other answer lets the question come back on the next call.
 */
#include "pre_encrypted_dialog.h"

namespace selvane::mailsend {

namespace {

class PreEncryptedDialog final : public ui::Dialog {
public:
    static constexpr int kText = 1201;
    static constexpr int kUnused = 1202;

    ui::DialogTemplate dialogTemplate() const override {
        using ui::ControlKind;
        ui::DialogTemplate t;
        t.caption = "Selvane - Encrypted Email / Attachment Found";
        t.width = 240;
        t.height = 80;
        t.controls = {
            {kText, ControlKind::Static,
             "Selvane has detected that the email contains pre-encrypted files. These files may not be encrypted "
             "for all intended recipients",
             {7, 7, 226, 36}},
            {ui::kIdOk, ControlKind::Button, "Continue Sending", {60, 56, 70, 14}, ui::kDefault},
            {ui::kIdCancel, ControlKind::Button, "Cancel", {136, 56, 50, 14}},
            {kUnused, ControlKind::Button, "", {190, 56, 40, 14}, ui::kHidden},
        };
        return t;
    }

    void onCommand(int id, ui::Event event, int) override {
        // Only a click on Continue Sending or Cancel ends the dialog, and that button's id becomes
        // the result of runModal.
        if (event == ui::Event::Clicked && (id == ui::kIdOk || id == ui::kIdCancel)) window().endDialog(id);
    }
};

}  // namespace

bool ConfirmPreEncrypted(SendState& state, ui::Window* owner) {
    // A stored 1 means Continue Sending was chosen earlier, so the dialog is not shown again.
    if (state.preEncryptedAsked == 1) return true;
    PreEncryptedDialog dialog;
    state.preEncryptedAnswer = ui::current().runModal(dialog, owner);
    // Any result other than kIdOk stores 0, so the question is asked again next time.
    state.preEncryptedAsked = state.preEncryptedAnswer == ui::kIdOk ? 1 : 0;
    return state.preEncryptedAsked == 1;
}

}  // namespace selvane::mailsend
