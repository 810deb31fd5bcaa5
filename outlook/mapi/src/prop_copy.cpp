/*
 * Deep copies of MAPI property values. PropCopyMore copies one value and allocates strings,
 * binaries, GUIDs and multi-valued arrays as child blocks of a given parent, so freeing the parent
 * releases them. ScDupPropset allocates a new array and copies each value into it, with that array
 * as the parent. Types without a case here are copied only by the struct assignment.
 */
#include "selvane/mapi/prop_copy.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
SCODE allocateMore(LPALLOCATEMORE allocate, LPVOID parent, std::size_t count, T** out)
{
    const std::size_t bytes = count * sizeof(T);
    // Allocators take a ULONG size, so anything over 32 bits fails instead of being truncated.
    if (bytes > 0xFFFFFFFFu) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    return allocate(static_cast<ULONG>(bytes), parent, reinterpret_cast<LPVOID*>(out));
}

SCODE copyText(const char* source, LPALLOCATEMORE allocate, LPVOID parent, LPSTR* out)
{
    // A null source string becomes an empty one.
    const std::size_t length = source == nullptr ? 0 : std::strlen(source);
    char* copy = nullptr;
    const SCODE sc = allocateMore(allocate, parent, length + 1, &copy);
    if (FAILED(sc)) {
        return sc;
    }
    if (length != 0) {
        std::memcpy(copy, source, length);
    }
    copy[length] = '\0';
    *out = copy;
    return S_OK;
}

SCODE copyBinary(const SBinary& source, LPALLOCATEMORE allocate, LPVOID parent, SBinary& out)
{
    out.cb = source.cb;
    out.lpb = nullptr;
    // An empty binary keeps a null lpb and allocates nothing.
    if (source.cb == 0) {
        return S_OK;
    }
    const SCODE sc = allocateMore(allocate, parent, source.cb, &out.lpb);
    if (SUCCEEDED(sc)) {
        std::memcpy(out.lpb, source.lpb, source.cb);
    }
    return sc;
}

}  // namespace

SCODE PropCopyMore(LPSPropValue dest, LPSPropValue src, LPALLOCATEMORE allocate, LPVOID parent)
{
    if (dest == nullptr || src == nullptr || allocate == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *dest = *src;
    SCODE sc = S_OK;
    switch (PROP_TYPE(src->ulPropTag)) {
    case PT_STRING8: return copyText(src->Value.lpszA, allocate, parent, &dest->Value.lpszA);
    case PT_BINARY: return copyBinary(src->Value.bin, allocate, parent, dest->Value.bin);
    case PT_CLSID:
        // A null GUID pointer stays null in the copy.
        if (src->Value.lpguid == nullptr) {
            return S_OK;
        }
        if (SUCCEEDED(sc = allocateMore(allocate, parent, 1, &dest->Value.lpguid))) {
            *dest->Value.lpguid = *src->Value.lpguid;
        }
        return sc;
    case PT_MV_LONG:
        // For zero values a zero-byte block is still requested, but the memcpy is skipped.
        if (SUCCEEDED(sc = allocateMore(allocate, parent, src->Value.MVl.cValues, &dest->Value.MVl.lpl)) &&
            src->Value.MVl.cValues != 0) {
            std::memcpy(dest->Value.MVl.lpl, src->Value.MVl.lpl, src->Value.MVl.cValues * sizeof(LONG));
        }
        return sc;
    case PT_MV_STRING8:
        if (FAILED(sc = allocateMore(allocate, parent, src->Value.MVszA.cValues, &dest->Value.MVszA.lppszA))) {
            return sc;
        }
        for (ULONG i = 0; i < src->Value.MVszA.cValues; ++i) {
            // If a copy fails partway, the earlier copies stay attached to the parent and are
            // released with it.
            if (FAILED(sc = copyText(src->Value.MVszA.lppszA[i], allocate, parent, &dest->Value.MVszA.lppszA[i]))) {
                return sc;
            }
        }
        return S_OK;
    case PT_MV_BINARY:
        if (FAILED(sc = allocateMore(allocate, parent, src->Value.MVbin.cValues, &dest->Value.MVbin.lpbin))) {
            return sc;
        }
        for (ULONG i = 0; i < src->Value.MVbin.cValues; ++i) {
            if (FAILED(sc = copyBinary(src->Value.MVbin.lpbin[i], allocate, parent, dest->Value.MVbin.lpbin[i]))) {
                return sc;
            }
        }
        return S_OK;
    default: return S_OK;
    }
}

SCODE ScDupPropset(int cValues, LPSPropValue lpPropArray, LPALLOCATEBUFFER allocate, LPSPropValue* out)
{
    if (out == nullptr || allocate == nullptr || cValues < 0 || (cValues > 0 && lpPropArray == nullptr)) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *out = nullptr;
    const std::size_t count = static_cast<std::size_t>(cValues);
    // This limit keeps count times the element size within the ULONG the allocator accepts.
    if (count > 0xFFFFFFFFu / sizeof(SPropValue)) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    LPSPropValue copy = nullptr;
    // A zero-length array still gets a block, so the caller always frees one.
    SCODE sc = allocate(static_cast<ULONG>(std::max<std::size_t>(count, 1) * sizeof(SPropValue)),
                        reinterpret_cast<LPVOID*>(&copy));
    if (FAILED(sc)) {
        return sc;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Children are chained to copy through MAPIAllocateMore, so one MAPIFreeBuffer releases
        // the array and every copy made so far.
        if (FAILED(sc = PropCopyMore(&copy[i], &lpPropArray[i], MAPIAllocateMore, copy))) {
            MAPIFreeBuffer(copy);
            return sc;
        }
    }
    *out = copy;
    return S_OK;
}
