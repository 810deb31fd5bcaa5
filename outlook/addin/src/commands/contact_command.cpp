// Send Contact Information: make sure the user's details are known (asking
// when told to, or when any is missing), then mail them.
#include "commands/command_handlers.h"
#include "common/messages.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "options/contact_info_dialog.h"
#include "options/options_store.h"
#include "selvane/mailward/mails.h"
#include "selvane/mailward/own_mail_mark.h"

#include <optional>

namespace selvane::mailward {

namespace {

// True when the user asked to see the dialog, did not choose to save details, or any of the four
// contact fields is empty; with all fields filled but saveContact at 0, the dialog comes every
// time.
bool NeedsDialog(const OptionsRecord& record) {
    return record.showContactDialog == 1 || record.saveContact == 0 || record.contactFirstName.empty() ||
           record.contactLastName.empty() || record.contactEmail.empty() || record.contactLocation.empty();
}

}  // namespace

void RunSendContactInformation(ExtensionObject& extension) {
    OptionsRecord& record = extension.state().defaults;
    // Stored values overwrite the shared defaults record before the check.
    ReadContactSettings(record);
    std::optional<mailsend::OwnMailMark> mark;
    if (NeedsDialog(record)) {
        ContactInfoDialog(&record).DoModal();
        if (record.accepted != 1) return;
        // A failed save only warns; the details just entered are still sent.
        if (WriteContactSettings(record) != 1) {
            ShowMessage("An Error occurred while saving contact information. Please . Error : 106",
                        ui::Icon::Warning);
        }
        // The mark on pendingComposeMarker is set only on the dialog path and lasts until this
        // function returns, across the send.
        mark.emplace(&Addin().pendingComposeMarker);
    }
    mailsend::SendContactInformation(
        {record.contactFirstName, record.contactLastName, record.contactEmail, record.contactLocation});
}

}  // namespace selvane::mailward
