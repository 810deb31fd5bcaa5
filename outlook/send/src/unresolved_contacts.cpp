// "Selvane - Unresolved Contacts": recipients without an address-book contact.
#include <algorithm>
#include <cstring>

#include "messages.h"
#include "recipient_rows.h"
#include "selvane/mailward/mails.h"
#include "selvane/mailward/own_mail_mark.h"
#include "selvane/mailward/recipients.h"

namespace selvane::mailsend {

namespace {

// The list width is in dialog units. It sizes the control, and onInit converts it to pixels to
// size the columns.
constexpr int kListWidthDu = 299;
constexpr int kPixelsPerFourDu = 6;  // the dialog font's average character width
constexpr std::uint32_t kDarkRed = 0x800000;
constexpr const char* kWordEditorNote =
    "Please send Tobrin to the unresolved email addresses using 'Send Tobrin' option in Outlook's explorer window";
constexpr const char* kRemovalFailed =
    "An Error occurred while deleting the unresolved email addresses from the recipient’s list. Error ";

}  // namespace

CUnresolvedContacts::CUnresolvedContacts(IMessage* message, std::vector<ULONG> rowIds,
                                         std::vector<std::string> addresses, std::vector<std::string> names,
                                         int resolvedCount, std::vector<std::string> listAddresses,
                                         std::vector<std::string> listNames, int outlookMajorVersion, int wordEditor,
                                         ui::Window* parent)
    : message_(message),
      rowIds_(std::move(rowIds)),
      addresses_(std::move(addresses)),
      names_(std::move(names)),
      resolvedCount_(resolvedCount),
      listAddresses_(std::move(listAddresses)),
      listNames_(std::move(listNames)),
      outlookMajorVersion_(outlookMajorVersion),
      wordEditor_(wordEditor),
      parent_(parent) {}

// The dialog ends through endDialog, with kIdOk after accept and kIdCancel from the cancelling
// buttons.
int CUnresolvedContacts::DoModal() { return ui::current().runModal(*this, parent_); }

ui::DialogTemplate CUnresolvedContacts::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Unresolved Contacts";
    t.width = 313;
    t.height = 169;
    // All eight buttons sit on one row, several at the same position. onInit shows only the set
    // that fits the case, so the positions need not be unique.
    t.controls = {
        {kIntro, ControlKind::Static,
         "The following contacts are not present in Selvane Address book. Email cannot be encrypted without "
         "contact information.",
         {7, 7, 299, 18}},
        {kList, ControlKind::ReportList, "", {7, 28, kListWidthDu, 70}, ui::kFullRowSelect},
        {kInviteNote, ControlKind::Static,
         "Selvane can send Tobrin information to unresolved email addresses and request contact information from "
         "the contact.",
         {7, 102, 299, 18}, ui::kNone, 0x0000A0},
        {kQuestion, ControlKind::Static, "Continue sending email to resolved email addresses?", {7, 124, 299, 8}},
        {kYesAndSend, ControlKind::Button, "Yes && Send Tobrin", {7, 146, 80, 14}, ui::kDefault},
        {kYesNoSend, ControlKind::Button, "Yes && Do Not Send Tobrin", {92, 146, 100, 14}},
        {kCancel, ControlKind::Button, "Cancel", {197, 146, 50, 14}},
        {kSendTobrin, ControlKind::Button, "Send Tobrin", {7, 146, 80, 14}},
        {kSecondCancel, ControlKind::Button, "Cancel", {92, 146, 50, 14}},
        {kYes, ControlKind::Button, "Yes", {7, 146, 50, 14}},
        {kNo, ControlKind::Button, "No", {62, 146, 50, 14}},
        {kOk, ControlKind::Button, "OK", {7, 146, 50, 14}},
    };
    return t;
}

void CUnresolvedContacts::onInit() {
    ui::Window& w = window();
    // The list width is converted to pixels and halved: 299 * 6 / 4 is 448 in integer math, and
    // half of that is 224 pixels per column.
    const int half = kListWidthDu * kPixelsPerFourDu / 4 / 2;
    w.setColumns(kList, {{"Email Address", half}, {"Display Name", half}});
    // Each address is shown once across both lists. Every shown address is kept in
    // invitationAddresses_, which accept later uses for the invitation.
    auto show = [&](const std::vector<std::string>& addresses, const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const std::string& address = addresses[i];
            if (std::find(invitationAddresses_.begin(), invitationAddresses_.end(), address) !=
                invitationAddresses_.end()) {
                continue;
            }
            invitationAddresses_.push_back(address);
            invitationNames_.push_back(address);
            // Rows are inserted at index 0, so the list shows them in reverse order of addition.
            w.insertRow(kList, 0, {address, i < names.size() ? names[i] : std::string()}, {});
        }
    };
    show(addresses_, names_);
    show(listAddresses_, listNames_);

    const bool wordOn2000 = outlookMajorVersion_ == 9 && wordEditor_ == 1;
    std::vector<int> shown;
    // With at least one resolved recipient, the user is asked whether to go on. With none, only
    // the invitation or cancelling is offered, and the question text is cleared.
    if (resolvedCount_ >= 1) {
        shown = wordOn2000 ? std::vector<int>{kYes, kNo} : std::vector<int>{kYesAndSend, kYesNoSend, kCancel};
    } else {
        shown = wordOn2000 ? std::vector<int>{kOk} : std::vector<int>{kSendTobrin, kSecondCancel};
        w.setText(kQuestion, "");
    }
    // In the wordOn2000 case, the invitation note is replaced by kWordEditorNote in kDarkRed.
    if (wordOn2000) {
        w.setText(kInviteNote, kWordEditorNote);
        w.setTextColor(kInviteNote, kDarkRed);
    }
    // The template creates every button, so each one outside the chosen set is hidden here.
    for (int button : {kYesAndSend, kYesNoSend, kCancel, kSendTobrin, kSecondCancel, kYes, kNo, kOk}) {
        w.setVisible(button, std::find(shown.begin(), shown.end(), button) != shown.end());
    }
}

void CUnresolvedContacts::onCommand(int id, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    switch (id) {
        case kYesAndSend:
        // Both invitation buttons accept with an invitation, while the two yes buttons without one
        // accept without it.
        case kSendTobrin: accept(true); break;
        case kYesNoSend:
        case kYes: accept(false); break;
        // This cancel also sets continue_ to 0; the other cancelling buttons leave continue_
        // unchanged.
        case kSecondCancel:
            continue_ = 0;
            window().endDialog(ui::kIdCancel);
            break;
        case kCancel:
        case kNo:
        case kOk: window().endDialog(ui::kIdCancel); break;
        default: break;
    }
}

void CUnresolvedContacts::accept(bool invite) {
    if (resolvedCount_ >= 1) {
        // continue_ becomes 1 when there are no unresolved direct rows or every removal succeeds,
        // and 0 otherwise. With nothing resolved, it is always 0.
        continue_ = rowIds_.empty() ? 1 : RemoveUnresolvedRecipients();
    } else {
        continue_ = 0;
    }
    if (invite) {
        invitationSent_ = 1;
        // The mark lives only for the invitation call. The invitation goes to every address shown
        // in the list, list members included.
        const OwnMailMark mark(pendingComposeMarker_);
        SendTobrinInvitation(invitationAddresses_);
    }
    // The dialog ends with kIdOk even when a removal failed; only continue_ records that outcome.
    window().endDialog(ui::kIdOk);
}

int CUnresolvedContacts::RemoveUnresolvedRecipients() {
    // Messages appear over the dialog while it is open, and over the parent otherwise.
    ui::Window* owner = hasWindow() ? &window() : parent_;
    int result = 1;
    try {
        for (ULONG rowId : rowIds_) {
            LPADRLIST rawList = nullptr;
            // Each row is removed in its own ModifyRecipients call. A failed allocation or removal
            // sets the result to 0 without stopping the remaining rows.
            if (MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<LPVOID*>(&rawList)) !=
                S_OK) {
                result = 0;
                continue;
            }
            MapiPtr<ADRLIST> list(rawList);
            LPSPropValue rawProps = nullptr;
            // Six values are allocated and zeroed, but only the first, PR_ROWID, is filled and
            // listed, with a count of 1.
            if (MAPIAllocateBuffer(6 * sizeof(SPropValue), reinterpret_cast<LPVOID*>(&rawProps)) != S_OK) {
                ShowMessage("Error: MAPIAllocateBuffer(6 * sizeof(SPropValue)...) FAILED", ui::Icon::None, owner,
                            ui::Buttons::Ok, "Delete Contact");
                result = 0;
                continue;
            }
            MapiPtr<SPropValue> props(rawProps);
            std::memset(rawProps, 0, 6 * sizeof(SPropValue));
            rawProps[0].ulPropTag = PR_ROWID;
            rawProps[0].Value.ul = rowId;
            list->cEntries = 1;
            list->aEntries[0] = {0, 1, rawProps};
            if (FAILED(message_->ModifyRecipients(MODRECIP_REMOVE, list.get()))) {
                ShowMessage(std::string(kRemovalFailed) + "320", ui::Icon::Error, owner);
                result = 0;
            }
        }
    } catch (...) {
        ShowMessage(std::string(kRemovalFailed) + "320.2", ui::Icon::Warning, owner);
        return 0;
    }
    return result;
}

}  // namespace selvane::mailsend
