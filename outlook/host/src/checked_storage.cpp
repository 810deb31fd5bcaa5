// An OLE object's storage as the add-in sees it: the stored MemoryStorage
// behind a layer that consults the failure table ("Storage") and hooks the
// streams it hands out into it ("Stream").
#include "com_object.h"
#include "selvane/mapi/memory_stream.h"

namespace selvane::outlook::host {

namespace {

// Each call first asks the failure table under the kind "Storage". A planned failure is returned
// without the inner storage being touched. Otherwise the call is forwarded, and any streams or
// sub-storages it returns are hooked or wrapped in turn.
class CheckedStorage final : public ComObject<IStorage> {
public:
    CheckedStorage(SharedMailbox mailbox, IStorage* inner)
        : ComObject(std::move(mailbox), {"Storage"}, {IID_IUnknown, IID_IStorage}), inner_(inner) {
        // This reference is owned by the wrapper and dropped in its destructor.
        inner_->AddRef();
    }

    HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD r1, DWORD r2, IStream** out) override {
        if (HRESULT hr = planned("CreateStream"); FAILED(hr)) return hr;
        // Creating and opening a stream both hand back a stream that consults the failure table on
        // its own calls.
        return hooked(inner_->CreateStream(name, mode, r1, r2, out), out);
    }
    HRESULT OpenStream(LPCOLESTR name, void* r1, DWORD mode, DWORD r2, IStream** out) override {
        if (HRESULT hr = planned("OpenStream"); FAILED(hr)) return hr;
        return hooked(inner_->OpenStream(name, r1, mode, r2, out), out);
    }
    HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD r1, DWORD r2, IStorage** out) override {
        if (HRESULT hr = planned("CreateStorage"); FAILED(hr)) return hr;
        // Child storages are wrapped again, so failure checks reach every level of the storage
        // tree.
        return wrapped(inner_->CreateStorage(name, mode, r1, r2, out), out);
    }
    HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, char** exclude, DWORD reserved,
                        IStorage** out) override {
        if (HRESULT hr = planned("OpenStorage"); FAILED(hr)) return hr;
        return wrapped(inner_->OpenStorage(name, priority, mode, exclude, reserved, out), out);
    }
    HRESULT Commit(DWORD flags) override {
        if (HRESULT hr = planned("Commit"); FAILED(hr)) return hr;
        return inner_->Commit(flags);
    }
    HRESULT Revert() override {
        if (HRESULT hr = planned("Revert"); FAILED(hr)) return hr;
        return inner_->Revert();
    }
    HRESULT EnumElements(DWORD r1, void* r2, DWORD r3, IEnumSTATSTG** out) override {
        if (HRESULT hr = planned("EnumElements"); FAILED(hr)) return hr;
        return inner_->EnumElements(r1, r2, r3, out);
    }
    HRESULT DestroyElement(LPCOLESTR name) override {
        if (HRESULT hr = planned("DestroyElement"); FAILED(hr)) return hr;
        return inner_->DestroyElement(name);
    }
    HRESULT Stat(STATSTG* stat, DWORD flags) override {
        if (HRESULT hr = planned("Stat"); FAILED(hr)) return hr;
        return inner_->Stat(stat, flags);
    }

private:
    ~CheckedStorage() override { inner_->Release(); }

    // Only streams that are mapi::MemoryStream get the hook. Any other stream, and any failed
    // call, is passed back untouched.
    HRESULT hooked(HRESULT hr, IStream** out) {
        auto* stream = SUCCEEDED(hr) && out != nullptr ? dynamic_cast<mapi::MemoryStream*>(*out) : nullptr;
        if (stream != nullptr) {
            std::shared_ptr<FailureTable> failures = mailbox_->failures;
            // The hook copies the table's shared_ptr, so the table stays alive for as long as the
            // stream keeps the hook. It checks "Stream OLE" before "Stream".
            stream->setFailureHook([failures](std::string_view method) {
                return failures->checkKinds({"Stream OLE", "Stream"}, std::string(method));
            });
        }
        return hr;
    }
    // The caller receives the wrapper in place of the inner storage.
    HRESULT wrapped(HRESULT hr, IStorage** out) {
        if (SUCCEEDED(hr) && out != nullptr && *out != nullptr) {
            IStorage* inner = *out;
            *out = new CheckedStorage(mailbox_, inner);
            // The wrapper's constructor took its own reference, so the one the inner call returned
            // is released here. This leaves exactly one reference, held by the wrapper.
            inner->Release();
        }
        return hr;
    }

    IStorage* inner_;
};

}  // namespace

// The returned object starts with one reference, which belongs to the caller.
IStorage* newCheckedStorage(const SharedMailbox& mailbox, IStorage* inner) { return new CheckedStorage(mailbox, inner); }

}  // namespace selvane::outlook::host
