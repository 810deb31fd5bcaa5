/*
 * Builds the settings the receiving library gets on each call from the calling extension object
 * and the add-in state, including a callback that shows the password dialog and turns its record
 * into an answer.
 */
#include "receive/receive_settings.h"

#include "common/top_window.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "options/decrypt_password_dialog.h"

namespace selvane::mailward::receive {

namespace {

mailreceive::PasswordAnswer AskDecryptPassword(ui::Window* owner, const std::string& prompt) {
    DecryptPasswordRecord record;
    record.prompt = prompt;
    DecryptPasswordDialog(&record).DoModal(owner);
    mailreceive::PasswordAnswer answer;
    // A dialog that was not accepted returns the answer as default-constructed, with no kind or
    // password set here.
    if (record.accepted != 1) return answer;
    if (record.status == DecryptPasswordRecord::kBlankEntry) {
        answer.kind = mailreceive::PasswordAnswer::Kind::Blank;
        return answer;
    }
    answer.kind = mailreceive::PasswordAnswer::Kind::Ok;
    answer.password = record.password;  // the record wipes its own copy
    return answer;
}

}  // namespace

// Settings are built afresh on each call, so the top window and DefaultDecrypt match the moment of
// the event.
mailreceive::ReceiveSettings SettingsFor(const ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    mailreceive::ReceiveSettings settings;
    settings.context = extension.state().context;
    settings.outlookMajorVersion = Addin().outlookMajorVersion;
    settings.defaultDecrypt = extension.state().defaults.decrypt;
    settings.topWindow = TopWindow(callback);
    settings.askPassword = AskDecryptPassword;
    return settings;
}

}  // namespace selvane::mailward::receive
