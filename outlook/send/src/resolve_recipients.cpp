// ResolveRecipients: each recipient's address looked up in the address book;
// distribution lists expanded (first pass) or deleted (second pass).
#include <algorithm>
#include <cstring>

#include "messages.h"
#include "recipient_rows.h"
#include "selvane/mapi/com_ptr.h"
#include "text_rules.h"

namespace selvane::mailsend {

namespace {

constexpr const char* kRecipientListLead =
    "An Error occurred while encrypting email. Selvane was unable to retrieve the email recipient’s list. Error ";

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// An Exchange recipient is looked up under its primary SMTP proxy address.
std::string PrimarySmtpAddress(const RecipientRow& row, std::string address) {
    const std::optional<std::string> type = FindString(row, PR_ADDRTYPE);
    const SPropValue* proxies = FindProp(row, PR_EMS_AB_PROXY_ADDRESSES);
    // Only rows whose address type contains "EX" and that carry proxy addresses are converted.
    // Every other row keeps the given address.
    if (!type || type->find("EX") == std::string::npos || proxies == nullptr) return address;
    for (ULONG i = 0; i < proxies->Value.MVszA.cValues; ++i) {
        const char* proxy = proxies->Value.MVszA.lppszA[i];
        // The comparison is case-sensitive, so only proxies that start with uppercase "SMTP"
        // match, and the first match wins. For example, "SMTP:name" gives "name", while a proxy of
        // five characters or fewer gives an empty address.
        if (proxy != nullptr && std::strncmp(proxy, "SMTP", 4) == 0) {
            return std::strlen(proxy) > 5 ? std::string(proxy + 5) : std::string();
        }
    }
    return address;
}

// Takes over the SDK's result: the vector and every record in it.
std::vector<ContactPtr> Adopt(const std::vector<AddressBook::ContactInfo*>* found) {
    std::vector<ContactPtr> owned;
    // Each pointer is moved into a ContactPtr before the vector is deleted, so the records outlive
    // the vector that held them.
    for (AddressBook::ContactInfo* contact : *found) owned.emplace_back(contact);
    delete found;
    return owned;
}

void AddResolved(Resolution& resolution, ContactPtr contact, const std::string& address, int insideList) {
    // List members go to resolvedListAddresses and direct recipients to resolvedAddresses.
    // ResolveOne checks both vectors for duplicates.
    resolution.resolvedContacts.add(std::move(contact));
    (insideList == 1 ? resolution.resolvedListAddresses : resolution.resolvedAddresses).push_back(address);
}

// A single recipient: 1 to abandon the send.
int ResolveOne(const ResolveContext& context, const RecipientRow& row, std::string address, ULONG rowId,
               int insideList, Resolution& resolution) {
    const std::string name = FindString(row, PR_DISPLAY_NAME).value_or(address);
    // An address that is already resolved, directly or through a list, is not looked up again. The
    // check uses the address as given, before the SMTP conversion.
    if (Contains(resolution.resolvedAddresses, address) || Contains(resolution.resolvedListAddresses, address)) {
        return 0;
    }
    address = PrimarySmtpAddress(row, address);
    const std::vector<AddressBook::ContactInfo*>* found =
        GetContactInfosFromEmail(address.c_str(), context.addressBookPath, nullptr);
    // A null result abandons the whole send with 1. An empty result is different: it only marks
    // the recipient unresolved.
    if (found == nullptr) {
        ShowMessage("Couldn't Find Address book. Please make sure that 'AddressBook.QRNA' exists on your system.",
                    ui::Icon::Error, context.owner);
        return 1;
    }
    std::vector<ContactPtr> contacts = Adopt(found);
    // One match is taken as it is, several go to a chooser dialog, and none leaves the recipient
    // unresolved.
    if (contacts.size() == 1) {
        AddResolved(resolution, std::move(contacts.front()), address, insideList);
    } else if (contacts.size() > 1) {
        std::vector<AddressBook::ContactInfo*> candidates;
        for (const ContactPtr& contact : contacts) candidates.push_back(contact.get());
        CMultipleEntriesDialog dialog(candidates, context.owner);
        // Cancelling the chooser abandons the send.
        if (dialog.DoModal() != ui::kIdOk) return 1;
        for (AddressBook::ContactInfo* chosen : dialog.Chosen()) {
            for (ContactPtr& contact : contacts) {
                // Chosen entries are matched by pointer to the owned records and moved out. Each
                // chosen record is added once, and the records not chosen are freed with contacts.
                if (contact.get() == chosen) AddResolved(resolution, std::move(contact), address, insideList);
            }
        }
    } else if (insideList == 1) {
        resolution.unresolvedListAddresses.push_back(address);
        resolution.unresolvedListNames.push_back(name);
    } else {
        resolution.unresolvedRowIds.push_back(rowId);
        resolution.unresolvedAddresses.push_back(address);
        resolution.unresolvedNames.push_back(name);
    }
    return 0;
}

// Second pass: the list itself leaves the message (its members were added).
int RemoveList(const ResolveContext& context, ULONG rowId) {
    LPADRLIST raw = nullptr;
    // The ADRLIST and its single SPropValue are separate MAPI buffers, and each is freed by its
    // own MapiPtr on every return path.
    if (MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<LPVOID*>(&raw)) != S_OK) {
        ShowRecipientChangeError("202.17", nullptr, ui::Icon::None);
        return 1;
    }
    MapiPtr<ADRLIST> list(raw);
    LPSPropValue prop = nullptr;
    if (MAPIAllocateBuffer(sizeof(SPropValue), reinterpret_cast<LPVOID*>(&prop)) != S_OK) {
        ShowRecipientChangeError("202.17", nullptr, ui::Icon::None);
        return 1;
    }
    MapiPtr<SPropValue> props(prop);
    std::memset(prop, 0, sizeof(SPropValue));
    prop->ulPropTag = PR_ROWID;
    prop->Value.ul = rowId;
    list->cEntries = 1;
    // One entry with one value, PR_ROWID, is what MODRECIP_REMOVE uses to pick the row to delete.
    list->aEntries[0] = {0, 1, prop};
    if (FAILED(context.message->ModifyRecipients(MODRECIP_REMOVE, list.get()))) {
        ShowRecipientChangeError("202.18", nullptr, ui::Icon::Error);
        return 1;
    }
    return 0;
}

// First pass: the members are resolved as recipients of their own.
int ExpandList(const ResolveContext& context, const RecipientRow& row, int& recipientCount, Resolution& resolution) {
    // The list is opened through the address book by its PR_ENTRYID. A missing entry id, a failed
    // open or a null list is error 203.3.b.
    const SPropValue* entryId = FindProp(row, PR_ENTRYID);
    mapi::ComPtr<IDistList> list;
    ULONG type = 0;
    if (entryId == nullptr ||
        FAILED(context.addressBook->OpenEntry(entryId->Value.bin.cb, reinterpret_cast<LPENTRYID>(entryId->Value.bin.lpb),
                                              &IID_IDistList, 0, &type, list.putAs<IUnknown>())) ||
        !list) {
        ShowResolveError("203.3.b", context.owner);
        return 1;
    }
    mapi::ComPtr<IMAPITable> table;
    if (FAILED(list->GetContentsTable(0, table.put())) || !table) {
        ShowResolveError("203.3.c", context.owner);
        return 1;
    }
    // The members get the columns that ResolveOne and PrimarySmtpAddress read. PR_OBJECT_TYPE is
    // among them, so lists nested in this list are expanded too.
    SizedSPropTagArray<7> columns{7,
                                  {PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_ENTRYID, PR_ADDRTYPE, PR_OBJECT_TYPE,
                                   PR_EMS_AB_PROXY_ADDRESSES, PR_ORIGINAL_DISPLAY_NAME}};
    LPSRowSet raw = nullptr;
    if (FAILED(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &raw)) || raw == nullptr) {
        ShowResolveError("203.3.d", context.owner);
        return 1;
    }
    RowSetPtr members(raw);
    // The list counted as one recipient and is replaced by its members: a list of 3 adds 2, and an
    // empty list takes 1 away.
    recipientCount += static_cast<int>(members->cRows) - 1;
    // Members are resolved with insideList set to 1, so they land in the list vectors of the
    // resolution.
    return ResolveRecipients(context, RowsOf(*members), recipientCount, 1, resolution);
}

}  // namespace

int ResolveRecipients(const ResolveContext& context, const std::vector<RecipientRow>& rows, int& recipientCount,
                      int insideList, Resolution& resolution) {
    mapi::ComPtr<IMAPITable> table;
    // The message's recipient table is read again on each call, including the recursive calls for
    // list members. Its rows supply row ids by index.
    if (FAILED(context.message->GetRecipientTable(0, table.put())) || !table) {
        ShowMessage(std::string(kRecipientListLead) + "203.1", ui::Icon::Error, context.owner);
        return 1;
    }
    SizedSPropTagArray<4> columns{4, {PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_ENTRYID, PR_ROWID}};
    LPSRowSet raw = nullptr;
    // An empty table counts as a failure. raw is freed here because snapshot does not yet own it.
    if (FAILED(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &raw)) || raw == nullptr ||
        raw->cRows == 0) {
        FreeProws(raw);
        ShowMessage(std::string(kRecipientListLead) + "203.2", ui::Icon::Error, context.owner);
        return 1;
    }
    RowSetPtr snapshot(raw);
    const bool ownRecipients = insideList == 0;
    // On the first pass over the message's own recipients, the recorded row ids start over. The
    // removal pass (listRemoval) reuses them.
    if (ownRecipients && !resolution.listRemoval) resolution.firstPassRowIds.clear();

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecipientRow& row = rows[i];
        ULONG rowId = 0;
        // In the removal pass, the id recorded at the same index in the first pass is used, so the
        // rows must come in the same order both times. Otherwise the id comes from the same index
        // of the fresh snapshot, or stays 0 when there is no row there.
        if (ownRecipients && resolution.listRemoval && i < resolution.firstPassRowIds.size()) {
            rowId = resolution.firstPassRowIds[i];
        } else if (i < snapshot->cRows) {
            const RecipientRow snapshotRow{snapshot->aRow[i].cValues, snapshot->aRow[i].lpProps};
            if (const SPropValue* id = FindProp(snapshotRow, PR_ROWID)) rowId = id->Value.ul;
        }
        if (ownRecipients && !resolution.listRemoval) resolution.firstPassRowIds.push_back(rowId);

        const std::optional<std::string> email = FindString(row, PR_EMAIL_ADDRESS);
        const std::optional<std::string> display = FindString(row, PR_DISPLAY_NAME);
        // An empty email address falls back to the display name. A row with neither no longer
        // counts toward recipientCount.
        std::optional<std::string> address = email && !email->empty() ? email : display;
        if (!address) {
            --recipientCount;
            continue;
        }
        const SPropValue* objectType = FindProp(row, PR_OBJECT_TYPE);
        // A row without PR_OBJECT_TYPE is skipped but still counted.
        if (objectType == nullptr) continue;
        if (objectType->Value.ul != MAPI_DISTLIST) {
            // The removal pass acts only on distribution lists.
            if (resolution.listRemoval) continue;
            if (ResolveOne(context, row, *address, rowId, insideList, resolution) != 0) return 1;
            continue;
        }
        // listSeen is set on either pass as soon as any list is met.
        resolution.listSeen = true;
        if (resolution.listRemoval) {
            // Only lists among the message's own rows are removed.
            if (insideList == 1) continue;
            if (RemoveList(context, rowId) != 0) return 1;
        } else if (ExpandList(context, row, recipientCount, resolution) != 0) {
            return 1;
        }
    }
    return 0;
}

}  // namespace selvane::mailsend
