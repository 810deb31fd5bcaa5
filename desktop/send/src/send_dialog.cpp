/*
 * Runs the send dialog modally over `owner`, preset with the To and attachment texts, and returns
 * its end code.
 */
#include "selvane/send/send_dialog.h"

#include "selvane/send/send_smtp_dialog.h"

namespace selvane::send {

int RunSendSmtpDialog(const std::string& toText, const std::string& attachText, ui::Window* owner) {
    CSelvaneSendSMTPEMail dialog;
    dialog.SetPresetTexts(toText, attachText);
    return ui::current().runModal(dialog, owner);
}

}  // namespace selvane::send
