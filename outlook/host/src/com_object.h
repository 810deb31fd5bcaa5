// Reference counting, interface answers and failure checks shared by the
// host's MAPI objects.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/memory_table.h"
#include "selvane/outlook/host/store.h"

namespace selvane::outlook::host {

template <class Interface>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        for (const IID& known : iids_) {
            if (IsEqualGUID(riid, known)) {
                *out = static_cast<Interface*>(this);
                this->AddRef();
                return S_OK;
            }
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject(SharedMailbox mailbox, std::vector<std::string> kinds, std::initializer_list<IID> iids)
        : mailbox_(std::move(mailbox)), kinds_(std::move(kinds)), iids_(iids) {}
    virtual ~ComObject() = default;

    // S_OK, or the failure planned for this call.
    HRESULT planned(const char* method) { return mailbox_->failures->checkKinds(kinds_, method); }

    SharedMailbox mailbox_;
    std::vector<std::string> kinds_;

private:
    std::vector<IID> iids_;
    std::atomic<ULONG> refs_{1};
};

// IMAPIProp over a property bag; OpenProperty gives property streams.
template <class Interface>
class PropObject : public ComObject<Interface> {
public:
    HRESULT SaveChanges(ULONG) override {
        if (HRESULT hr = this->planned("SaveChanges"); FAILED(hr)) return hr;
        saved();
        return S_OK;
    }
    HRESULT GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* values) override {
        if (HRESULT hr = this->planned("GetProps"); FAILED(hr)) return hr;
        return bag().getProps(tags, count, values);
    }
    HRESULT GetPropList(ULONG, LPSPropTagArray* tags) override {
        if (HRESULT hr = this->planned("GetPropList"); FAILED(hr)) return hr;
        return bag().propList(tags);
    }
    HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* out) override {
        if (HRESULT hr = this->planned("OpenProperty"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        *out = nullptr;
        return openProperty(tag, iid, options, flags, out);
    }
    HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
        if (HRESULT hr = this->planned("SetProps"); FAILED(hr)) return hr;
        if (problems != nullptr) *problems = nullptr;
        if (values == nullptr && count > 0) return MAPI_E_INVALID_PARAMETER;
        for (ULONG i = 0; i < count; ++i) {
            if (HRESULT hr = bag().set(values[i]); FAILED(hr)) return hr;
        }
        return S_OK;
    }
    HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
        if (HRESULT hr = this->planned("DeleteProps"); FAILED(hr)) return hr;
        if (problems != nullptr) *problems = nullptr;
        return bag().deleteProps(tags);
    }

protected:
    using ComObject<Interface>::ComObject;
    virtual PropertyBag& bag() = 0;
    virtual void saved() {}
    // Binary and text properties open as streams; objects with more to offer
    // (attachments) override.
    virtual HRESULT openProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* out);
    // Keeps the record that owns bag() alive while a stream on it is open.
    virtual std::shared_ptr<void> owner() = 0;
};

// A stream on one property of a bag: starts with the value (empty with
// MAPI_CREATE); with MAPI_MODIFY its Commit stores the value.
HRESULT openPropertyStream(const SharedMailbox& mailbox, std::shared_ptr<void> owner, PropertyBag& bag, ULONG tag,
                           ULONG flags, LPUNKNOWN* out);

template <class Interface>
HRESULT PropObject<Interface>::openProperty(ULONG tag, LPCIID iid, ULONG, ULONG flags, LPUNKNOWN* out) {
    if (iid == nullptr || !IsEqualGUID(*iid, IID_IStream)) return MAPI_E_INTERFACE_NOT_SUPPORTED;
    return openPropertyStream(this->mailbox_, owner(), bag(), tag, flags, out);
}

// A table over rows built now, whose calls go through the failure table
// under its kind and "Table".
HRESULT compareEntryIds(ULONG size1, const ENTRYID* id1, ULONG size2, const ENTRYID* id2, ULONG* result);

// The storage with its calls, and those of the streams it hands out, going
// through the failure table. Takes its own reference on `inner`.
IStorage* newCheckedStorage(const SharedMailbox& mailbox, IStorage* inner);

mapi::MemoryTable* newTable(const SharedMailbox& mailbox, const std::string& kind);
HRESULT addRow(mapi::MemoryTable* table, const PropertyBag& props);

}  // namespace selvane::outlook::host
