// The address book: containers, users, distribution lists, name resolution.
#include <cstring>

#include "com_object.h"
#include "selvane/mapi/prop_copy.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {

namespace {

using SharedBag = std::shared_ptr<PropertyBag>;

// Builds a table of the given kind with one row per entry, in the order given, from each entry's
// bag. An empty list gives an empty table, and only the out pointer is checked.
HRESULT contentsOf(const SharedMailbox& mailbox, const std::string& kind, const std::vector<const AddressEntry*>& entries,
                   LPMAPITABLE* out) {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    mapi::MemoryTable* table = newTable(mailbox, kind);
    for (const AddressEntry* entry : entries) addRow(table, entry->props);
    *out = table;
    return S_OK;
}

// A user, a container or a list: an IMAPIProp over a bag in the address book.
template <class Interface>
class EntryObject : public PropObject<Interface> {
protected:
    EntryObject(SharedMailbox mailbox, std::vector<std::string> kinds, std::initializer_list<IID> iids, SharedBag bag)
        : PropObject<Interface>(std::move(mailbox), std::move(kinds), iids), bag_(std::move(bag)) {}
    PropertyBag& bag() override { return *bag_; }
    std::shared_ptr<void> owner() override { return bag_; }
    SharedBag bag_;
};

// A mail user adds no methods of its own. Its bag is either a stored entry's bag or a one-off bag
// that only this object holds.
class MailUserObject final : public EntryObject<IMailUser> {
public:
    MailUserObject(SharedMailbox mailbox, SharedBag bag)
        : EntryObject(std::move(mailbox), {"MailUser"}, {IID_IUnknown, IID_IMAPIProp, IID_IMailUser}, std::move(bag)) {}
};

template <class Interface>
class ContainerObject : public EntryObject<Interface> {
public:
    // Containers here have no sub-containers, so the hierarchy table is always empty.
    HRESULT GetHierarchyTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = this->planned("GetHierarchyTable"); FAILED(hr)) return hr;
        return contentsOf(this->mailbox_, "HierarchyTable", {}, out);
    }
    // Identifiers are parsed by a temporary address-book object, so every kind opens the same way
    // as through the book itself. The book starts with one reference, which is dropped once the
    // call returns; the opened object stays with the caller.
    HRESULT OpenEntry(ULONG size, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type, LPUNKNOWN* out) override {
        if (HRESULT hr = this->planned("OpenEntry"); FAILED(hr)) return hr;
        IAddrBook* book = newAddressBookObject(this->mailbox_);
        const HRESULT hr = book->OpenEntry(size, id, iid, flags, type, out);
        book->Release();
        return hr;
    }

protected:
    using EntryObject<Interface>::EntryObject;
};

class DistListObject final : public ContainerObject<IDistList> {
public:
    // The bag pointer uses the shared_ptr aliasing constructor. It points at the list's props but
    // owns a share of the mailbox, so the object keeps the mailbox, and with it the record, alive.
    DistListObject(SharedMailbox mailbox, const AddressEntry& list)
        : ContainerObject(mailbox, {"DistList"},
                          {IID_IUnknown, IID_IMAPIProp, IID_IMAPIContainer, IID_IDistList},
                          SharedBag(mailbox, const_cast<PropertyBag*>(&list.props))),
          listId_(list.id) {}

    // The list is looked up again by id on every call, so member changes made after opening show
    // up. Member ids with no entry are skipped, and a list that is gone gives an empty table.
    HRESULT GetContentsTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetContentsTable"); FAILED(hr)) return hr;
        std::vector<const AddressEntry*> members;
        if (const AddressEntry* list = mailbox_->addressBook.entry(listId_)) {
            for (ULONG member : list->members) {
                if (const AddressEntry* entry = mailbox_->addressBook.entry(member)) members.push_back(entry);
            }
        }
        return contentsOf(mailbox_, "DistListTable", members, out);
    }

private:
    ULONG listId_;
};

class ABContainerObject final : public ContainerObject<IABContainer> {
public:
    // As for lists, the bag points at the container's props while sharing ownership of the
    // mailbox.
    ABContainerObject(SharedMailbox mailbox, AddressContainer& container)
        : ContainerObject(mailbox, {"ABContainer"},
                          {IID_IUnknown, IID_IMAPIProp, IID_IMAPIContainer, IID_IABContainer},
                          SharedBag(mailbox, &container.props)),
          containerId_(container.id) {}

    HRESULT GetContentsTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetContentsTable"); FAILED(hr)) return hr;
        return contentsOf(mailbox_, "ABContentsTable", mailbox_->addressBook.entriesIn(containerId_), out);
    }

private:
    ULONG containerId_;
};

// Replaces an address entry's properties with a copy of `props`.
HRESULT replaceEntry(ADRENTRY& entry, const PropertyBag& props) {
    // The new values are fetched before the old array is freed, so a failed getProps leaves the
    // entry unchanged.
    ULONG count = 0;
    LPSPropValue values = nullptr;
    HRESULT hr = props.getProps(nullptr, &count, &values);
    if (FAILED(hr)) return hr;
    MAPIFreeBuffer(entry.rgPropVals);
    entry.rgPropVals = values;
    entry.cValues = count;
    return S_OK;
}

// PT_ERROR placeholders, such as those PrepareRecips writes for missing columns, are dropped so
// they never count as values.
PropertyBag bagOf(const ADRENTRY& entry) {
    PropertyBag bag;
    for (ULONG i = 0; i < entry.cValues; ++i) {
        if (PROP_TYPE(entry.rgPropVals[i].ulPropTag) != PT_ERROR) bag.set(entry.rgPropVals[i]);
    }
    return bag;
}

// The entry id carries the address itself, so OpenEntry can rebuild this same bag from the id
// alone.
PropertyBag oneOff(const std::string& address) {
    PropertyBag bag;
    bag.setString(PR_DISPLAY_NAME, address);
    bag.setString(PR_EMAIL_ADDRESS, address);
    bag.setString(PR_ADDRTYPE, "SMTP");
    bag.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_MAILUSER));
    bag.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(DT_MAILUSER));
    bag.setBinary(PR_ENTRYID, makeOneOffEntryId(address));
    return bag;
}

class AddressBookObject final : public PropObject<IAddrBook> {
public:
    explicit AddressBookObject(SharedMailbox mailbox)
        : PropObject(std::move(mailbox), {"AddrBook"}, {IID_IUnknown, IID_IMAPIProp, IID_IAddrBook}) {}

    // Kinds are tried in this order: one-off, container, then address entry. Store, folder or
    // message identifiers parse but find no entry and give MAPI_E_NOT_FOUND. The type out pointer
    // is optional.
    HRESULT OpenEntry(ULONG size, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* out) override {
        if (HRESULT hr = planned("OpenEntry"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        *out = nullptr;
        const std::optional<ParsedEntryId> parsed = parseEntryId(size, id);
        if (!parsed) return MAPI_E_INVALID_ENTRYID;
        AddressBookData& book = mailbox_->addressBook;
        if (parsed->kind == EntryKind::OneOff) {
            // A one-off user gets a bag of its own, so changes made through it reach no stored
            // record.
            if (type != nullptr) *type = MAPI_MAILUSER;
            *out = new MailUserObject(mailbox_, std::make_shared<PropertyBag>(oneOff(parsed->oneOffAddress)));
            return S_OK;
        }
        if (parsed->kind == EntryKind::Container) {
            AddressContainer* container = book.container(parsed->number);
            if (container == nullptr) return MAPI_E_NOT_FOUND;
            if (type != nullptr) *type = MAPI_ABCONT;
            *out = static_cast<IABContainer*>(new ABContainerObject(mailbox_, *container));
            return S_OK;
        }
        AddressEntry* entry = parsed->kind == EntryKind::AddressEntry ? book.entry(parsed->number) : nullptr;
        if (entry == nullptr) return MAPI_E_NOT_FOUND;
        // Users and lists from the book share the mailbox's record, so property changes through
        // the object land in the address book at once.
        if (entry->isList) {
            if (type != nullptr) *type = MAPI_DISTLIST;
            *out = static_cast<IDistList*>(new DistListObject(mailbox_, *entry));
        } else {
            if (type != nullptr) *type = MAPI_MAILUSER;
            *out = new MailUserObject(mailbox_, SharedBag(mailbox_, &entry->props));
        }
        return S_OK;
    }

    HRESULT CompareEntryIDs(ULONG size1, LPENTRYID id1, ULONG size2, LPENTRYID id2, ULONG, ULONG* result) override {
        if (HRESULT hr = planned("CompareEntryIDs"); FAILED(hr)) return hr;
        return compareEntryIds(size1, id1, size2, id2, result);
    }

    // Entries with an entry identifier are resolved already. A name that
    // matches one entry takes that entry's properties; an address with "@"
    // that matches none becomes a one-off SMTP recipient.
    HRESULT ResolveName(ULONG_PTR, ULONG, LPSTR, LPADRLIST list) override {
        if (HRESULT hr = planned("ResolveName"); FAILED(hr)) return hr;
        if (list == nullptr) return MAPI_E_INVALID_PARAMETER;
        // An ambiguous entry outranks an unresolved one in the result. Entries that did resolve
        // keep their new values whatever is returned.
        bool ambiguous = false;
        bool unresolved = false;
        for (ULONG i = 0; i < list->cEntries; ++i) {
            ADRENTRY& entry = list->aEntries[i];
            PropertyBag current = bagOf(entry);
            if (current.has(PR_ENTRYID)) continue;
            // The display name is tried first, then the e-mail address; an entry with neither
            // searches for empty text.
            const std::string name =
                current.string(PR_DISPLAY_NAME).value_or(current.string(PR_EMAIL_ADDRESS).value_or(""));
            const std::vector<const AddressEntry*> matches = mailbox_->addressBook.match(name);
            PropertyBag resolved;
            if (matches.size() == 1) {
                resolved = matches.front()->props;
            } else if (matches.empty() && name.find('@') != std::string::npos) {
                resolved = oneOff(name);
            } else {
                (matches.empty() ? unresolved : ambiguous) = true;
                continue;
            }
            // The caller's recipient type survives resolution; every other value comes from the
            // resolved bag.
            if (const SPropValue* type = current.find(PR_RECIPIENT_TYPE)) resolved.set(*type);
            if (HRESULT hr = replaceEntry(entry, resolved); FAILED(hr)) return hr;
        }
        if (ambiguous) return MAPI_E_AMBIGUOUS_RECIP;
        return unresolved ? MAPI_E_NOT_FOUND : S_OK;
    }

    // Each entry gets the asked-for columns first (PT_ERROR where neither the
    // entry nor its address-book record has a value), then its other values.
    HRESULT PrepareRecips(ULONG, LPSPropTagArray tags, LPADRLIST list) override {
        if (HRESULT hr = planned("PrepareRecips"); FAILED(hr)) return hr;
        if (list == nullptr) return MAPI_E_INVALID_PARAMETER;
        for (ULONG i = 0; i < list->cEntries; ++i) {
            ADRENTRY& entry = list->aEntries[i];
            PropertyBag known = bagOf(entry);
            // Values the entry already has win. A record value is added only when the entry has
            // nothing under its identifier, of any type, because PT_UNSPECIFIED matches every
            // type.
            if (const std::optional<Bytes> id = known.binary(PR_ENTRYID)) {
                const std::optional<ParsedEntryId> parsed = parseEntryId(*id);
                const AddressEntry* record = parsed && parsed->kind == EntryKind::AddressEntry
                                                 ? mailbox_->addressBook.entry(parsed->number)
                                                 : nullptr;
                if (record != nullptr) {
                    for (ULONG tag : record->props.tags()) {
                        if (!known.has(PROP_TAG(PT_UNSPECIFIED, PROP_ID(tag)))) known.set(*record->props.find(tag));
                    }
                }
            }
            // For example, asking for display name and SMTP address on an entry that knows its
            // entry id and display name gives the order display name, SMTP address, entry id, with
            // the SMTP column returned as PT_ERROR.
            std::vector<ULONG> order;
            if (tags != nullptr) order.assign(tags->aulPropTag, tags->aulPropTag + tags->cValues);
            for (ULONG tag : known.tags()) {
                bool listed = false;
                for (ULONG wanted : order) listed = listed || PROP_ID(wanted) == PROP_ID(tag);
                if (!listed) order.push_back(tag);
            }
            // The tag array lives in a local buffer, because getProps only reads it and copies the
            // values into a new MAPI block.
            std::vector<BYTE> storage(CbNewSPropTagArray(order.size()));
            auto* array = reinterpret_cast<SPropTagArray*>(storage.data());
            array->cValues = static_cast<ULONG>(order.size());
            std::copy(order.begin(), order.end(), array->aulPropTag);
            ULONG count = 0;
            LPSPropValue values = nullptr;
            // The MAPI_W_ERRORS_RETURNED warning for missing columns is not a failure, so the
            // entry is still replaced. A real failure returns at once, and earlier entries stay
            // rewritten.
            const HRESULT hr = known.getProps(array, &count, &values);
            if (FAILED(hr)) return hr;
            MAPIFreeBuffer(entry.rgPropVals);
            entry.rgPropVals = values;
            entry.cValues = count;
        }
        return S_OK;
    }

    HRESULT GetSearchPath(ULONG, LPSRowSet* out) override {
        if (HRESULT hr = planned("GetSearchPath"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        const std::vector<AddressContainer>& containers = mailbox_->addressBook.containers();
        LPSRowSet rows = nullptr;
        // Room for one row is reserved even with no containers, so the allocation is never sized
        // for zero rows.
        const ULONG size = static_cast<ULONG>(CbNewSRowSet(containers.empty() ? 1 : containers.size()));
        if (SCODE sc = MAPIAllocateBuffer(size, reinterpret_cast<LPVOID*>(&rows)); sc != S_OK) return sc;
        // Zeroing sets cRows to 0 and leaves every row pointer null. FreeProws on a failure then
        // frees only the rows counted so far, since a row is counted only after its values were
        // copied.
        std::memset(rows, 0, size);
        for (const AddressContainer& container : containers) {
            SRow& row = rows->aRow[rows->cRows];
            if (HRESULT hr = container.props.getProps(nullptr, &row.cValues, &row.lpProps); FAILED(hr)) {
                FreeProws(rows);
                return hr;
            }
            ++rows->cRows;
        }
        *out = rows;
        return S_OK;
    }

protected:
    // The book's own properties are a bag private to this object that starts empty.
    PropertyBag& bag() override { return props_; }
    std::shared_ptr<void> owner() override { return mailbox_; }

private:
    PropertyBag props_;
};

}  // namespace

IAddrBook* newAddressBookObject(const SharedMailbox& mailbox) { return new AddressBookObject(mailbox); }

}  // namespace selvane::outlook::host
