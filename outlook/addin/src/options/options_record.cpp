/*
 * Holds the two operations on OptionsRecord: putting back the initial values of a
 * default-constructed record, and deriving a message's options from the saved defaults.
 */
#include "options/options_record.h"

namespace selvane::mailward {

void ApplyBuiltInValues(OptionsRecord& record) {
    // A default-constructed record supplies the values, so the member initialisers in the header
    // are the one place they are set. saveContact and the contact texts are not copied.
    const OptionsRecord initial;
    record.encrypt = initial.encrypt;
    record.decrypt = initial.decrypt;
    record.optionsSet = initial.optionsSet;
    record.boundToComputers = initial.boundToComputers;
    record.addPassword = initial.addPassword;
    record.attachments = initial.attachments;
    record.body = initial.body;
    record.showContactDialog = initial.showContactDialog;
    record.accepted = initial.accepted;
    record.showWordWarning = initial.showWordWarning;
    record.showEncryptWarning = initial.showEncryptWarning;
    record.showReplyWarning = initial.showReplyWarning;
    record.days = initial.days;
}

void DeriveMessageOptions(OptionsRecord& message, const OptionsRecord& defaults) {
    if (message.optionsSet != 0) return;
    // A default of "encrypt" switches the message on; it never switches it off.
    if (defaults.encrypt == 1) message.encrypt = 1;
    message.decrypt = defaults.decrypt == 1 ? 1 : 0;
    if (defaults.boundToComputers == 1) {
        message.boundToComputers = 1;
        // Only turns the extra password on: defaults with addPassword 0 leave the message's own
        // value.
        if (defaults.addPassword == 1) message.addPassword = 1;
    } else {
        // Without Computer IDs only a password can protect the message.
        message.boundToComputers = 0;
        message.addPassword = 1;
    }
    message.attachments = 1;
    // For example, defaults with attachments 1 and body 0 give body 0, attachments only.
    message.body = (defaults.attachments == 1 && defaults.body == 1) ? 1 : 0;
    message.showContactDialog = defaults.showContactDialog == 1 ? 1 : 0;
    message.days = defaults.days;
    message.showEncryptWarning = defaults.showEncryptWarning;
}

}  // namespace selvane::mailward
