// Building the encryption list: the recipients matched to contacts, the
// unresolved ones dealt with, list members added as recipients of their own.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "messages.h"
#include "recipient_rows.h"
#include "selvane/mapi/com_ptr.h"
#include "send_run.h"

namespace selvane::mailsend {

namespace {

// The address placed on the sender entry that is added to the resolved contacts.
constexpr const char* kSenderEmail = "sender@selvane.invalid";

// Lets unique_ptr release an ADRLIST through FreePadrlist, which also frees each entry's property
// array.
struct AdrListDeleter {
    void operator()(ADRLIST* list) const { FreePadrlist(list); }
};

// Opens the global address list, when the search path names one. False only
// when it is named and cannot be opened.
bool OpenGlobalAddressList(SendRun& run, IAddrBook* book) {
    LPSRowSet raw = nullptr;
    // A missing search path means there is no global list to open, and that is not a failure.
    if (FAILED(book->GetSearchPath(0, &raw)) || raw == nullptr) return true;
    RowSetPtr path(raw);
    for (ULONG i = 0; i < path->cRows; ++i) {
        const RecipientRow row{path->aRow[i].cValues, path->aRow[i].lpProps};
        const SPropValue* type = FindProp(row, PR_DISPLAY_TYPE);
        // Only the first row whose display type is DT_GLOBAL is examined; the loop returns after
        // it. A row without an entry id counts as a failure.
        if (type == nullptr || type->Value.ul != DT_GLOBAL) continue;
        const SPropValue* id = FindProp(row, PR_ENTRYID);
        mapi::ComPtr<IUnknown> gal;
        ULONG objectType = 0;
        if (id == nullptr || FAILED(book->OpenEntry(id->Value.bin.cb, reinterpret_cast<LPENTRYID>(id->Value.bin.lpb),
                                                    nullptr, 0, &objectType, gal.put()))) {
            ShowRecipientChangeError("202.19", run.owner);
            return false;
        }
        return true;
    }
    return true;
}

// The list members that were matched become To recipients of the message.
bool AddListMembers(SendRun& run, IMessage* message) {
    std::vector<std::string> added;
    for (const std::string& address : run.resolution.resolvedListAddresses) {
        const auto& direct = run.resolution.resolvedAddresses;
        // An address that is already a direct recipient, or was added earlier in this call, is
        // skipped, so each address becomes one recipient.
        if (std::find(direct.begin(), direct.end(), address) != direct.end()) continue;
        if (std::find(added.begin(), added.end(), address) != added.end()) continue;
        LPADRLIST rawList = nullptr;
        LPSPropValue props = nullptr;
        // Each address gets its own one-entry list, sent with its own ModifyRecipients call.
        if (MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<LPVOID*>(&rawList)) != S_OK) {
            ShowRecipientChangeError("202.20", run.owner, ui::Icon::None);
            return false;
        }
        std::unique_ptr<ADRLIST, AdrListDeleter> list(rawList);
        // cEntries stays 0 until props exists, so the deleter never reads an entry that was not
        // filled in.
        list->cEntries = 0;
        if (MAPIAllocateBuffer(3 * sizeof(SPropValue), reinterpret_cast<LPVOID*>(&props)) != S_OK) {
            ShowRecipientChangeError("202.20", run.owner, ui::Icon::None);
            return false;
        }
        list->cEntries = 1;
        list->aEntries[0] = {0, 3, props};
        char* text = nullptr;
        // Both strings are chained to props with MAPIAllocateMore, so they are freed along with
        // props. The 5 bytes hold "SMTP" and its terminator.
        if (MAPIAllocateMore(static_cast<ULONG>(address.size() + 1), props, reinterpret_cast<LPVOID*>(&text)) != S_OK ||
            MAPIAllocateMore(5, props, reinterpret_cast<LPVOID*>(&props[2].Value.lpszA)) != S_OK) {
            ShowRecipientChangeError("202.20", run.owner, ui::Icon::None);
            return false;
        }
        std::memcpy(text, address.c_str(), address.size() + 1);
        std::memcpy(props[2].Value.lpszA, "SMTP", 5);
        props[0].ulPropTag = PR_RECIPIENT_TYPE;
        props[0].Value.l = static_cast<LONG>(MAPI_TO);
        // The display name is the address itself.
        props[1].ulPropTag = PR_DISPLAY_NAME;
        props[1].Value.lpszA = text;
        props[2].ulPropTag = PR_ADDRTYPE;
        if (FAILED(message->ModifyRecipients(MODRECIP_ADD, list.get()))) {
            ShowRecipientChangeError("202.21", run.owner);
            return false;
        }
        added.push_back(address);
    }
    return true;
}

bool BuildList(SendRun& run, IMessage* message) {
    LPADRLIST rawRecipients = nullptr;
    // A missing or empty recipient list stops the run without a message.
    if (FAILED(run.callback->GetRecipients(&rawRecipients)) || rawRecipients == nullptr) return false;
    std::unique_ptr<ADRLIST, AdrListDeleter> recipients(rawRecipients);
    if (recipients->cEntries == 0) return false;
    mapi::ComPtr<IAddrBook> book;
    if (FAILED(run.callback->GetSession(nullptr, book.put())) || !book) {
        ShowResolveError("203.3", run.owner);
        return false;
    }
    char title[] = "";
    // A name the address book cannot resolve is looked up as it stands.
    book->ResolveName(reinterpret_cast<ULONG_PTR>(run.ownerHandle), MAPI_DIALOG, title, recipients.get());
    // These are the columns PrepareRecips fills in for each recipient; ResolveRecipients reads
    // them next.
    SizedSPropTagArray<7> columns{7,
                                  {PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_OBJECT_TYPE, PR_ENTRYID, PR_ADDRTYPE,
                                   PR_EMS_AB_PROXY_ADDRESSES, PR_ORIGINAL_DISPLAY_NAME}};
    book->PrepareRecips(0, AsTagArray(columns), recipients.get());
    if (!OpenGlobalAddressList(run, book.get())) return false;

    Resolution& resolution = run.resolution;
    const ResolveContext context{book.get(), message, run.owner, run.settings.addressBookPath};
    const std::vector<RecipientRow> rows = RowsOf(*recipients);
    int recipientCount = static_cast<int>(rows.size());
    // In the first pass, recipients are matched to contacts, and the unresolved ones and the list
    // members are gathered into run.resolution.
    if (ResolveRecipients(context, rows, recipientCount, 0, resolution) != 0) return false;
    // The sender entry is added only when at least one contact was resolved.
    if (!resolution.resolvedContacts.empty()) resolution.resolvedContacts.add(MakeSenderEntry());

    if (!resolution.unresolvedAddresses.empty() || !resolution.unresolvedListAddresses.empty()) {
        CUnresolvedContacts dialog(message, resolution.unresolvedRowIds, resolution.unresolvedAddresses,
                                   resolution.unresolvedNames, static_cast<int>(resolution.resolvedContacts.size()),
                                   resolution.unresolvedListAddresses, resolution.unresolvedListNames,
                                   run.settings.outlookMajorVersion, run.settings.wordEditorInForce ? 1 : 0,
                                   run.owner);
        dialog.setPendingComposeMarker(run.settings.pendingComposeMarker);
        // The send goes on only when the dialog closes with OK and its continue flag is 1.
        if (dialog.DoModal() != ui::kIdOk || dialog.continueFlag() != 1) return false;
    }
    // When a list was seen, a second pass runs with listRemoval set.
    if (resolution.listSeen) {
        resolution.listRemoval = true;
        if (ResolveRecipients(context, rows, recipientCount, 0, resolution) != 0) return false;
    }
    if (!AddListMembers(run, message)) return false;
    // The list flags are cleared only when every step succeeded.
    resolution.listSeen = false;
    resolution.listRemoval = false;
    return true;
}

}  // namespace

// The sender entry carries the host id in hex; its other fields are fixed texts.
ContactPtr MakeSenderEntry() {
    char id[16];
    std::snprintf(id, sizeof id, "%x", GetHostID(nullptr));
    const AddressBook::ContactInfo sender{const_cast<char*>("SenderFName"), const_cast<char*>("SenderLName"),
                                          const_cast<char*>(kSenderEmail), id, const_cast<char*>("Sender_PC")};
    return CopyContact(sender);
}

// Any exception during resolution is shown as error 203.3 and stops the send.
bool BuildEncryptionList(SendRun& run, IMessage* message) {
    try {
        return BuildList(run, message);
    } catch (...) {
        ShowResolveError("203.3", run.owner);
        return false;
    }
}

// A bound run encrypts for the encryption list. Otherwise a null list with count 0 is passed, so
// only run.password applies.
int EncryptFileForRun(const SendRun& run, const std::string& path, const std::string& encryptedPath) {
    if (run.bound()) {
        return SelvEncryptFile(path.c_str(), encryptedPath.c_str(), run.days, &run.encryptionList(),
                               run.password.c_str(), "");
    }
    return SelvEncryptFile(path.c_str(), encryptedPath.c_str(), run.days, static_cast<char const**>(nullptr), 0,
                           run.password.c_str(), "");
}

}  // namespace selvane::mailsend
