// Matching a message's recipients to address-book contacts: ResolveRecipients
// with distribution lists and Exchange addresses, the dialog that picks among
// contacts sharing an address, the dialog about recipients without a contact,
// and the removal of those recipients from the message.
#pragma once

#include <string>
#include <vector>

#include "selvane/mailward/send_state.h"
#include "selvane/mapi/objects.h"
#include "selvane/ui/ui.h"

namespace selvane::mailsend {

// One recipient row: its properties (an address-list entry or a table row).
struct RecipientRow {
    ULONG count = 0;
    LPSPropValue props = nullptr;
};
std::vector<RecipientRow> RowsOf(const ADRLIST& list);
std::vector<RecipientRow> RowsOf(const SRowSet& rows);

// What ResolveRecipients fills during one send.
struct Resolution {
    ContactList resolvedContacts;  // the encryption list, the sender entry last
    std::vector<std::string> resolvedAddresses;
    std::vector<std::string> resolvedListAddresses;
    std::vector<ULONG> unresolvedRowIds;
    std::vector<std::string> unresolvedAddresses;
    std::vector<std::string> unresolvedNames;
    std::vector<std::string> unresolvedListAddresses;
    std::vector<std::string> unresolvedListNames;
    bool listSeen = false;     // a distribution list was met
    bool listRemoval = false;  // second pass: delete the lists from the message
    // PR_ROWID of each of the message's own recipients in the first pass, so
    // the second pass removes the right rows after others were removed.
    std::vector<ULONG> firstPassRowIds;
};

struct ResolveContext {
    IAddrBook* addressBook = nullptr;
    IMessage* message = nullptr;
    ui::Window* owner = nullptr;
    const char* addressBookPath = nullptr;  // null: the SDK's default
};

// Sorts the rows into resolved and unresolved recipients; expands lists.
// Returns 1 when the send must be abandoned (the message was shown), else 0.
int ResolveRecipients(const ResolveContext& context, const std::vector<RecipientRow>& rows, int& recipientCount,
                      int insideList, Resolution& resolution);

// A check list box whose items are expanded at tab stops (dialog units).
class CTabbedCheckListBox {
public:
    CTabbedCheckListBox(ui::Window& window, int id) : window_(window), id_(id) {}
    // Refused (false) unless strictly increasing.
    bool SetTabStops(const std::vector<int>& dialogUnits);
    void ResetContent();
    int AddString(const std::string& text);
    int GetCount() const;
    bool GetCheck(int index) const;
    void SetCheck(int index, bool checked);
    std::string GetText(int index) const;

private:
    ui::Window& window_;
    int id_;
};

// "Selvane - Address Book": pick among the contacts that share one address.
class CMultipleEntriesDialog : public ui::Dialog {
public:
    enum Control : int { kHeader = 1001, kList = 1002, kFirstNameCaption, kLastNameCaption, kLocationCaption };
    static constexpr int kListWidth = 222;  // dialog units

    CMultipleEntriesDialog(const std::vector<AddressBook::ContactInfo*>& candidates, ui::Window* parent)
        : candidates_(candidates), parent_(parent) {}
    int DoModal();
    // After OK: the checked candidates in list order (not owned).
    const std::vector<AddressBook::ContactInfo*>& Chosen() const { return chosen_; }

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int id, ui::Event event, int param) override;

private:
    const std::vector<AddressBook::ContactInfo*>& candidates_;
    ui::Window* parent_;
    std::vector<AddressBook::ContactInfo*> chosen_;
};

// The text of a candidate's row: first name, last name, location, trimmed,
// cut to 14 / 21 / 14 characters when longer than 15 / 22 / 15.
std::string CandidateRowText(const AddressBook::ContactInfo& contact);

// "Selvane - Unresolved Contacts": the recipients without a contact; drop
// them, invite them, or cancel the send.
class CUnresolvedContacts : public ui::Dialog {
public:
    enum Control : int {
        kIntro = 1101, kList, kInviteNote, kQuestion,
        kYesAndSend, kYesNoSend, kCancel = ui::kIdCancel, kSendTobrin = 1108, kSecondCancel, kYes, kNo, kOk,
    };

    CUnresolvedContacts(IMessage* message, std::vector<ULONG> rowIds, std::vector<std::string> addresses,
                        std::vector<std::string> names, int resolvedCount, std::vector<std::string> listAddresses,
                        std::vector<std::string> listNames, int outlookMajorVersion, int wordEditor,
                        ui::Window* parent);
    int DoModal();
    int RemoveUnresolvedRecipients();

    int continueFlag() const { return continue_; }
    int invitationSent() const { return invitationSent_; }
    const std::vector<std::string>& invitationAddresses() const { return invitationAddresses_; }

    // Where "Send Tobrin" marks the next compose window and what it sends with.
    void setPendingComposeMarker(int* marker) { pendingComposeMarker_ = marker; }

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int id, ui::Event event, int param) override;

private:
    void accept(bool invite);

    IMessage* message_;
    std::vector<ULONG> rowIds_;
    std::vector<std::string> addresses_;
    std::vector<std::string> names_;
    int resolvedCount_;
    std::vector<std::string> listAddresses_;
    std::vector<std::string> listNames_;
    int outlookMajorVersion_;
    int wordEditor_;
    ui::Window* parent_;
    std::vector<std::string> invitationAddresses_;
    std::vector<std::string> invitationNames_;
    int continue_ = 0;
    int invitationSent_ = 0;
    int* pendingComposeMarker_ = nullptr;
};

}  // namespace selvane::mailsend
