// The commands that change a window's encryption state: Encrypt and the
// per-message options in a compose window, Encrypt next email in main and
// read windows, and Decrypt.
#include "commands/command_handlers.h"
#include "common/messages.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "options/message_options_dialog.h"
#include "options/warning_notices.h"
#include "receive/decrypt_command.h"
#include "selvane/mailward/mails.h"
#include "selvane/mailward/own_mail_mark.h"

namespace selvane::mailward {

void OfferEncryptNotice(ExtensionObject& extension) {
    ExtensionState& state = extension.state();
    EncryptNoticeDialog(&state.defaults.showEncryptWarning).DoModal();
    state.message.showEncryptWarning = state.defaults.showEncryptWarning;
}

void RunEncrypt(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    ExtensionState& state = extension.state();
    if (state.message.optionsSet == 1) {
        // Confirmed per-message options already decide how the message goes out.
        ShowMessage("You have already set the Encrypt Options for this Email.", ui::Icon::Information);
        extension.InitMenu(callback);
        return;
    }
    state.message.encrypt = state.message.encrypt == 1 ? 0 : 1;
    if (state.message.encrypt == 1) {
        DeriveMessageOptions(state.message, state.defaults);
        if (state.defaults.showEncryptWarning == 1) OfferEncryptNotice(extension);
    }
    extension.InitMenu(callback);
}

void RunChangeOptions(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    ExtensionState& state = extension.state();
    const int optionsSetBefore = state.message.optionsSet;
    MessageOptionsDialog(&state.message).DoModal();
    if (optionsSetBefore == 1 && state.message.optionsSet == 0) {
        // Cancelled after earlier confirmed options: back to the defaults, unencrypted.
        DeriveMessageOptions(state.message, state.defaults);
        state.message.encrypt = 0;
    }
    extension.InitMenu(callback);
}

void RunEncryptNext(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    ExtensionState& state = extension.state();
    int& toggle = extension.windowKind() == WindowKind::Main ? state.explorerEncryptNext : state.readEncryptNext;
    toggle = toggle == 1 ? 0 : 1;
    extension.InitMenu(callback);
}

void RunDecrypt(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    mailreceive::ReceiveState& receiving = Receiving();
    receiving.decrypting = 1;
    receive::DecryptSelectedMessage(extension, callback);
    receiving.decrypting = 0;
}

void RunSendTobrin() {
    // The compose window the mail client opens for the invitation starts plain.
    const mailsend::OwnMailMark mark(&Addin().pendingComposeMarker);
    mailsend::SendTobrinInvitation({});
}

}  // namespace selvane::mailward
