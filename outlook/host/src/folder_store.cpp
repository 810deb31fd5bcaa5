// Folders, the store, and opening anything by its entry identifier.
#include <algorithm>

#include "com_object.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {

namespace {

// Finds a message only within this folder. It returns null for an unparsable id, for an id of
// another kind, and for a message number that is not in the folder's list.
std::shared_ptr<MessageData> messageIn(const FolderData& folder, ULONG size, const ENTRYID* id) {
    const std::optional<ParsedEntryId> parsed = parseEntryId(size, id);
    if (!parsed || parsed->kind != EntryKind::Message) return nullptr;
    for (const auto& message : folder.messages) {
        if (message->id == parsed->number) return message;
    }
    return nullptr;
}

// Ids are equal only when their sizes and every byte match. Two zero-size ids compare as equal,
// since an empty range matches.
HRESULT compareIds(ULONG size1, const ENTRYID* id1, ULONG size2, const ENTRYID* id2, ULONG* result) {
    if (result == nullptr || id1 == nullptr || id2 == nullptr) return MAPI_E_INVALID_PARAMETER;
    const auto* a = reinterpret_cast<const BYTE*>(id1);
    const auto* b = reinterpret_cast<const BYTE*>(id2);
    *result = (size1 == size2 && std::equal(a, a + size1, b)) ? TRUE : FALSE;
    return S_OK;
}

// Failure checks go first under "Folder <name>" and then under "Folder". A plan for one named
// folder can therefore fail its calls while a plan for "Folder" covers every folder, and both
// counters rise on each call.
class FolderObject final : public PropObject<IMAPIFolder> {
public:
    FolderObject(SharedMailbox mailbox, std::shared_ptr<FolderData> folder)
        : PropObject(std::move(mailbox), {"Folder " + folder->name(), "Folder"},
                     {IID_IUnknown, IID_IMAPIProp, IID_IMAPIContainer, IID_IMAPIFolder}),
          folder_(std::move(folder)) {}

    // Builds a fresh table on every call. Each row copies whichever of entry id, subject, class
    // and flags the message has, plus PR_MSG_STATUS taken from the folder's status record.
    HRESULT GetContentsTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetContentsTable"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        mapi::MemoryTable* table = newTable(mailbox_, "ContentsTable");
        for (const auto& message : folder_->messages) {
            PropertyBag row;
            for (ULONG tag : {PR_ENTRYID, PR_SUBJECT, PR_MESSAGE_CLASS, PR_MESSAGE_FLAGS}) {
                if (const SPropValue* value = message->props.find(tag)) row.set(*value);
            }
            row.setLong(PR_MSG_STATUS, static_cast<LONG>(folder_->status[message->id]));
            addRow(table, row);
        }
        *out = table;
        return S_OK;
    }
    // This folder has no subfolder rows to offer, so the table is always empty.
    HRESULT GetHierarchyTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetHierarchyTable"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        *out = newTable(mailbox_, "HierarchyTable");
        return S_OK;
    }
    // Resolves only messages held in this folder. Ids for other folders or for the store get
    // MAPI_E_NOT_FOUND here, unlike the store's OpenEntry.
    HRESULT OpenEntry(ULONG size, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* out) override {
        if (HRESULT hr = planned("OpenEntry"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        std::shared_ptr<MessageData> message = messageIn(*folder_, size, id);
        if (!message) return MAPI_E_NOT_FOUND;
        if (type != nullptr) *type = MAPI_MESSAGE;
        *out = newMessageObject(mailbox_, message);
        return S_OK;
    }
    HRESULT CreateMessage(LPCIID, ULONG, LPMESSAGE* out) override {
        if (HRESULT hr = planned("CreateMessage"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        *out = newMessageObject(mailbox_, mailbox_->store.createMessage(*folder_, MSGFLAG_UNSENT | MSGFLAG_READ));
        return S_OK;
    }
    HRESULT GetMessageStatus(ULONG size, LPENTRYID id, ULONG, ULONG* status) override {
        if (HRESULT hr = planned("GetMessageStatus"); FAILED(hr)) return hr;
        if (status == nullptr) return MAPI_E_INVALID_PARAMETER;
        std::shared_ptr<MessageData> message = messageIn(*folder_, size, id);
        if (!message) return MAPI_E_NOT_FOUND;
        *status = folder_->status[message->id];
        return S_OK;
    }
    HRESULT SetMessageStatus(ULONG size, LPENTRYID id, ULONG status, ULONG mask, ULONG* old) override {
        if (HRESULT hr = planned("SetMessageStatus"); FAILED(hr)) return hr;
        std::shared_ptr<MessageData> message = messageIn(*folder_, size, id);
        if (!message) return MAPI_E_NOT_FOUND;
        ULONG& current = folder_->status[message->id];
        if (old != nullptr) *old = current;
        // Only the bits in mask change. With current 0x5, status 0x2 and mask 0x3, the result is
        // (0x5 & ~0x3) | (0x2 & 0x3), which is 0x4 | 0x2 = 0x6.
        current = (current & ~mask) | (status & mask);
        // The status is copied into the property so that GetProps and the contents table agree
        // with the folder's record.
        message->props.setLong(PR_MSG_STATUS, static_cast<LONG>(current));
        return S_OK;
    }

protected:
    PropertyBag& bag() override { return folder_->props; }
    // Property streams hold the folder record alive while they are open.
    std::shared_ptr<void> owner() override { return folder_; }

private:
    std::shared_ptr<FolderData> folder_;
};

// The root object of the mailbox, checked only under the kind "Store". Its OpenEntry reaches every
// kind of entry.
class StoreObject final : public PropObject<IMsgStore> {
public:
    explicit StoreObject(SharedMailbox mailbox)
        : PropObject(std::move(mailbox), {"Store"}, {IID_IUnknown, IID_IMAPIProp, IID_IMsgStore}) {}

    HRESULT OpenEntry(ULONG size, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* out) override {
        if (HRESULT hr = planned("OpenEntry"); FAILED(hr)) return hr;
        return openEntry(mailbox_, size, id, type, out);
    }
    HRESULT CompareEntryIDs(ULONG size1, LPENTRYID id1, ULONG size2, LPENTRYID id2, ULONG, ULONG* result) override {
        if (HRESULT hr = planned("CompareEntryIDs"); FAILED(hr)) return hr;
        return compareIds(size1, id1, size2, id2, result);
    }

protected:
    PropertyBag& bag() override { return mailbox_->store.props; }
    // The store's bag lives in the mailbox, so streams on it hold the whole mailbox alive.
    std::shared_ptr<void> owner() override { return mailbox_; }
};

}  // namespace

HRESULT compareEntryIds(ULONG size1, const ENTRYID* id1, ULONG size2, const ENTRYID* id2, ULONG* result) {
    return compareIds(size1, id1, size2, id2, result);
}

IMAPIFolder* newFolderObject(const SharedMailbox& mailbox, std::shared_ptr<FolderData> folder) {
    return new FolderObject(mailbox, std::move(folder));
}

IMsgStore* newStoreObject(const SharedMailbox& mailbox) { return new StoreObject(mailbox); }

// Sends an entry id to the matching object by its parsed kind. The store kind always yields a new
// store object. Folders and messages are looked up by number in the whole store. Address-book
// kinds are forwarded to a new address book. *out is cleared before any failure return.
HRESULT openEntry(const SharedMailbox& mailbox, ULONG size, const ENTRYID* id, ULONG* type, LPUNKNOWN* out) {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    const std::optional<ParsedEntryId> parsed = parseEntryId(size, id);
    if (!parsed) return MAPI_E_INVALID_ENTRYID;
    switch (parsed->kind) {
        case EntryKind::Store:
            if (type != nullptr) *type = MAPI_STORE;
            *out = newStoreObject(mailbox);
            return S_OK;
        case EntryKind::Folder: {
            std::shared_ptr<FolderData> folder = mailbox->store.folderById(parsed->number);
            if (!folder) return MAPI_E_NOT_FOUND;
            if (type != nullptr) *type = MAPI_FOLDER;
            *out = newFolderObject(mailbox, folder);
            return S_OK;
        }
        case EntryKind::Message: {
            std::shared_ptr<MessageData> message = mailbox->store.message(parsed->number);
            if (!message) return MAPI_E_NOT_FOUND;
            if (type != nullptr) *type = MAPI_MESSAGE;
            *out = newMessageObject(mailbox, message);
            return S_OK;
        }
        case EntryKind::AddressEntry:
        case EntryKind::Container:
        case EntryKind::OneOff: {
            // A new address book is made only for this one call.
            IAddrBook* book = newAddressBookObject(mailbox);
            // The address book's own OpenEntry goes through the failure table too.
            const HRESULT hr = book->OpenEntry(size, const_cast<ENTRYID*>(id), nullptr, 0, type, out);
            // The reference from newAddressBookObject is dropped. Whatever OpenEntry put in out
            // holds its own reference.
            book->Release();
            return hr;
        }
    }
    // This is reached only by a kind outside the cases above.
    return MAPI_E_INVALID_ENTRYID;
}

}  // namespace selvane::outlook::host
