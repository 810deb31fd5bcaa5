// The MAPI session: opening entries, the address book, and forms.
#include "com_object.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {

namespace {

// Every method first calls planned with its own name, so a failure configured for the session is
// returned before any work; only then does it act on the shared mailbox.
class SessionObject final : public ComObject<IMAPISession> {
public:
    explicit SessionObject(SharedMailbox mailbox)
        : ComObject(std::move(mailbox), {"Session"}, {IID_IUnknown, IID_IMAPISession}) {}

    HRESULT OpenEntry(ULONG size, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* out) override {
        if (HRESULT hr = planned("OpenEntry"); FAILED(hr)) return hr;
        return openEntry(mailbox_, size, id, type, out);
    }
    HRESULT CompareEntryIDs(ULONG size1, LPENTRYID id1, ULONG size2, LPENTRYID id2, ULONG, ULONG* result) override {
        if (HRESULT hr = planned("CompareEntryIDs"); FAILED(hr)) return hr;
        return compareEntryIds(size1, id1, size2, id2, result);
    }
    HRESULT OpenAddressBook(ULONG_PTR, LPCIID, ULONG, LPADRBOOK* out) override {
        if (HRESULT hr = planned("OpenAddressBook"); FAILED(hr)) return hr;
        // Only the output pointer is checked; the UI handle, interface id and flags are ignored.
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        *out = newAddressBookObject(mailbox_);
        return S_OK;
    }
    HRESULT PrepareForm(LPCIID, LPMESSAGE message, ULONG* token) override {
        if (HRESULT hr = planned("PrepareForm"); FAILED(hr)) return hr;
        // A message that yields no record, or a null token pointer, is rejected before a token is
        // used up.
        std::shared_ptr<MessageData> record = messageRecord(message);
        if (!record || token == nullptr) return MAPI_E_INVALID_PARAMETER;
        *token = mailbox_->nextFormToken++;
        mailbox_->preparedForms[*token] = record;
        return S_OK;
    }
    HRESULT ShowForm(ULONG_PTR, LPMDB, LPMAPIFOLDER, LPCIID, ULONG token, LPMESSAGE, ULONG, ULONG status,
                     ULONG messageFlags, ULONG access, LPSTR messageClass) override {
        if (HRESULT hr = planned("ShowForm"); FAILED(hr)) return hr;
        auto found = mailbox_->preparedForms.find(token);
        if (found == mailbox_->preparedForms.end()) return MAPI_E_INVALID_PARAMETER;
        mailbox_->shownForms.push_back(
            ShownForm{found->second->id, status, messageFlags, access, messageClass == nullptr ? "" : messageClass});
        // The token is consumed here, so showing the same token a second time fails with
        // MAPI_E_INVALID_PARAMETER.
        mailbox_->preparedForms.erase(found);
        return S_OK;
    }
};

}  // namespace

// The caller receives the object's only reference.
IMAPISession* newSessionObject(const SharedMailbox& mailbox) { return new SessionObject(mailbox); }

}  // namespace selvane::outlook::host
