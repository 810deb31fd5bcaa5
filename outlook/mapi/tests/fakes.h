// A small property-bag message for the tests of this library: its
// properties live in maps.
#pragma once

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/memory_stream.h"
#include "selvane/mapi/objects.h"

namespace selvane::mapi::testing {

// Supplies reference counting for a COM-style interface: the count starts at one for the creator,
// each AddRef raises it, and the Release that reaches zero deletes the object; both return the new
// count.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    ULONG references() const { return refs_; }

protected:
    // Protected, so objects are destroyed through Release and not by a delete from outside.
    virtual ~RefCounted() = default;

private:
    // Atomic, so AddRef and Release on different threads do not lose counts.
    std::atomic<ULONG> refs_{1};
};

// Binary and text properties as bytes, booleans and longs as numbers.
class FakeMessage final : public RefCounted<IMessage> {
public:
    // String and binary values keyed by full property tag, stored without a terminating zero.
    std::map<ULONG, std::vector<BYTE>> bytes;
    // Boolean and long values keyed by full property tag.
    std::map<ULONG, LONG> numbers;
    // When set to a failure code, OpenProperty returns it before any other check.
    HRESULT failOpenProperty = S_OK;

    // Returns a tag's stored bytes as text, or an empty string when the tag was never set.
    std::string text(ULONG tag) const
    {
        auto found = bytes.find(tag);
        return found == bytes.end() ? std::string() : std::string(found->second.begin(), found->second.end());
    }

    HRESULT QueryInterface(REFIID riid, void** out) override
    {
        if (riid == IID_IUnknown || riid == IID_IMAPIProp || riid == IID_IMessage) {
            *out = static_cast<IMessage*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT SaveChanges(ULONG) override { return S_OK; }
    HRESULT GetProps(LPSPropTagArray, ULONG, ULONG*, LPSPropValue*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT GetPropList(ULONG, LPSPropTagArray*) override { return MAPI_E_NO_SUPPORT; }
    // Opens a property as an in-memory stream, and only IStream is offered. Without MAPI_CREATE a
    // missing tag fails with not found; with it the stream starts empty even if the tag exists.
    // Committing the stream writes its contents back into bytes under the same tag.
    HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG, ULONG flags, LPUNKNOWN* out) override
    {
        *out = nullptr;
        if (FAILED(failOpenProperty)) {
            return failOpenProperty;
        }
        if (iid == nullptr || !(*iid == IID_IStream)) {
            return MAPI_E_INTERFACE_NOT_SUPPORTED;
        }
        auto found = bytes.find(tag);
        if (found == bytes.end() && (flags & MAPI_CREATE) == 0) {
            return MAPI_E_NOT_FOUND;
        }
        std::vector<BYTE> start = (flags & MAPI_CREATE) != 0 || found == bytes.end() ? std::vector<BYTE>{}
                                                                                       : found->second;
        // The stream's sink refers to this message; tests keep it alive.
        auto sink = [this, tag](const std::vector<BYTE>& v) {
            bytes[tag] = v;
            return S_OK;
        };
        *out = MemoryStream::create(std::move(start), sink);
        return S_OK;
    }
    // Stores string, boolean and long values and sets problems to null. An unsupported type stops
    // the loop with no-support, and values stored earlier in the loop remain.
    HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override
    {
        if (problems != nullptr) {
            *problems = nullptr;
        }
        for (ULONG i = 0; i < count; ++i) {
            const ULONG tag = values[i].ulPropTag;
            switch (PROP_TYPE(tag)) {
            case PT_STRING8: {
                const char* s = values[i].Value.lpszA;
                // Copies the characters before the terminating zero, leaving the zero out.
                bytes[tag].assign(s, s + std::strlen(s));
                break;
            }
            case PT_BOOLEAN: numbers[tag] = values[i].Value.b; break;
            case PT_LONG: numbers[tag] = values[i].Value.l; break;
            default: return MAPI_E_NO_SUPPORT;
            }
        }
        return S_OK;
    }
    HRESULT DeleteProps(LPSPropTagArray, LPSPropProblemArray*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT GetAttachmentTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT OpenAttach(ULONG, LPCIID, ULONG, LPATTACH*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT CreateAttach(LPCIID, ULONG, ULONG*, LPATTACH*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT DeleteAttach(ULONG, ULONG_PTR, LPMAPIPROGRESS, ULONG) override { return MAPI_E_NO_SUPPORT; }
    HRESULT GetRecipientTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }
    HRESULT ModifyRecipients(ULONG, LPADRLIST) override { return MAPI_E_NO_SUPPORT; }
    HRESULT SubmitMessage(ULONG) override { return MAPI_E_NO_SUPPORT; }
    HRESULT SetReadFlag(ULONG) override { return MAPI_E_NO_SUPPORT; }
};

}  // namespace selvane::mapi::testing
