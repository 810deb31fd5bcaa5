#include "messages.h"
#include "send_run.h"

namespace selvane::mailsend {

bool EncryptMessage(SendRun& run, IMessage* message, int level) {
    try {
        const MessageOptions& options = run.settings.options;
        if (options.attachments == 1) {
            const PassResult attachments = ProcessAttachments(run, message, level);
            if (attachments == PassResult::Failure) return false;
            // A message inside that carries an encrypted attachment kept as it
            // was keeps its body too.
            if (attachments == PassResult::Kept) return true;
        }
        if ((options.encrypt != 1 && options.optionsSet != 1) || options.body != 1 || run.state.submitting != 1) {
            return true;
        }
        return EncryptBody(run, message, level);
    } catch (...) {
        ShowMessage("An Exception has occurred while Encrypting email. Error 401", ui::Icon::Error, run.owner);
        return false;
    }
}

}  // namespace selvane::mailsend
