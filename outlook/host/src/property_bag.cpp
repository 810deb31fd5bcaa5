/*
 * Stores MAPI property values keyed by property id, each held as its own MAPIAllocateBuffer block
 * duplicated from the caller's value, so the bag frees every pointer it holds. Typed setters build
 * a temporary SPropValue over a local copy and pass it to set, which deep-copies it before the
 * local goes away. Readers look values up by id and treat a stored type that differs from the
 * requested one as absent. getProps and propList return new MAPI buffers that the caller frees.
 */
#include "selvane/outlook/host/property_bag.h"

#include <cstring>

#include "selvane/mapi/prop_copy.h"

namespace selvane::outlook::host {

// Each value is duplicated again through set rather than shared, since each bag frees its own
// pointers on destruction.
PropertyBag::PropertyBag(const PropertyBag& other) {
    for (const auto& [id, value] : other.values_) set(*value);
}

PropertyBag& PropertyBag::operator=(const PropertyBag& other) {
    if (this != &other) {
        // The new buffers are built first; the old ones end up in copy and are freed when it goes
        // out of scope.
        PropertyBag copy(other);
        std::swap(values_, copy.values_);
    }
    return *this;
}

PropertyBag::~PropertyBag() {
    for (auto& [id, value] : values_) MAPIFreeBuffer(value);
}

HRESULT PropertyBag::set(const SPropValue& value) {
    // Error and object types are refused, so set never stores either.
    if (PROP_TYPE(value.ulPropTag) == PT_ERROR || PROP_TYPE(value.ulPropTag) == PT_OBJECT) return MAPI_E_INVALID_PARAMETER;
    LPSPropValue copy = nullptr;
    // ScDupPropset takes a non-const pointer, so the value is copied into a local first.
    SPropValue source = value;
    const SCODE sc = ScDupPropset(1, &source, MAPIAllocateBuffer, &copy);
    if (sc != S_OK) return sc;
    // Keyed by id alone, so setting a long and then a string under one id leaves only the string;
    // the old block is freed only after the copy succeeded, so a failed copy keeps the old value.
    LPSPropValue& slot = values_[PROP_ID(value.ulPropTag)];
    if (slot != nullptr) MAPIFreeBuffer(slot);
    slot = copy;
    return S_OK;
}

void PropertyBag::setString(ULONG tag, std::string_view text) {
    // The local only has to live until set returns, because set duplicates the string.
    std::string owned(text);
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.lpszA = owned.data();
    set(value);
}

void PropertyBag::setLong(ULONG tag, LONG number) {
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.l = number;
    set(value);
}

void PropertyBag::setBool(ULONG tag, bool flag) {
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.b = flag ? 1 : 0;
    set(value);
}

void PropertyBag::setBinary(ULONG tag, const Bytes& bytes) {
    Bytes owned = bytes;
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.bin.cb = static_cast<ULONG>(owned.size());
    value.Value.bin.lpb = owned.data();
    set(value);
}

void PropertyBag::setStrings(ULONG tag, const std::vector<std::string>& texts) {
    std::vector<std::string> owned = texts;
    std::vector<LPSTR> pointers;
    // The pointer array borrows the strings in owned, which stays alive until set has copied them.
    for (std::string& text : owned) pointers.push_back(text.data());
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.MVszA.cValues = static_cast<ULONG>(pointers.size());
    value.Value.MVszA.lppszA = pointers.data();
    set(value);
}

bool PropertyBag::erase(ULONG tag) {
    auto found = values_.find(PROP_ID(tag));
    if (found == values_.end()) return false;
    MAPIFreeBuffer(found->second);
    values_.erase(found);
    return true;
}

const SPropValue* PropertyBag::find(ULONG tag) const {
    auto found = values_.find(PROP_ID(tag));
    if (found == values_.end()) return nullptr;
    // PT_UNSPECIFIED matches any stored type; otherwise a mismatch reads as absent, e.g. asking
    // for a long under an id stored as a string gives null.
    if (PROP_TYPE(tag) != PT_UNSPECIFIED && PROP_TYPE(found->second->ulPropTag) != PROP_TYPE(tag)) return nullptr;
    return found->second;
}

std::optional<std::string> PropertyBag::string(ULONG tag) const {
    // The type is forced to PT_STRING8, so callers may pass the id with any type.
    const SPropValue* value = find(CHANGE_PROP_TYPE(tag, PT_STRING8));
    if (value == nullptr || value->Value.lpszA == nullptr) return std::nullopt;
    return std::string(value->Value.lpszA);
}

std::optional<LONG> PropertyBag::number(ULONG tag) const {
    const SPropValue* value = find(tag);
    if (value == nullptr) return std::nullopt;
    // A boolean reads as 0 or 1, but only when the tag's type is PT_BOOLEAN or PT_UNSPECIFIED,
    // since find filters by type first.
    if (PROP_TYPE(value->ulPropTag) == PT_BOOLEAN) return value->Value.b;
    if (PROP_TYPE(value->ulPropTag) != PT_LONG) return std::nullopt;
    return value->Value.l;
}

std::optional<Bytes> PropertyBag::binary(ULONG tag) const {
    const SPropValue* value = find(CHANGE_PROP_TYPE(tag, PT_BINARY));
    if (value == nullptr) return std::nullopt;
    return Bytes(value->Value.bin.lpb, value->Value.bin.lpb + value->Value.bin.cb);
}

std::vector<std::string> PropertyBag::strings(ULONG tag) const {
    std::vector<std::string> out;
    const SPropValue* value = find(CHANGE_PROP_TYPE(tag, PT_MV_STRING8));
    if (value == nullptr) return out;
    for (ULONG i = 0; i < value->Value.MVszA.cValues; ++i) out.emplace_back(value->Value.MVszA.lppszA[i]);
    return out;
}

std::vector<ULONG> PropertyBag::tags() const {
    std::vector<ULONG> out;
    for (const auto& [id, value] : values_) out.push_back(value->ulPropTag);
    return out;
}

HRESULT PropertyBag::getProps(const SPropTagArray* wanted, ULONG* count, LPSPropValue* values) const {
    if (count == nullptr || values == nullptr) return MAPI_E_INVALID_PARAMETER;
    *count = 0;
    *values = nullptr;
    std::vector<ULONG> tagList;
    // A null tag list returns every stored tag; each requested tag that is missing becomes a
    // PT_ERROR entry holding MAPI_E_NOT_FOUND, and the call returns MAPI_W_ERRORS_RETURNED with
    // the array still filled.
    if (wanted == nullptr) {
        tagList = tags();
    } else {
        tagList.assign(wanted->aulPropTag, wanted->aulPropTag + wanted->cValues);
    }
    LPSPropValue array = nullptr;
    // At least one entry is allocated, so an empty list still yields a valid buffer for the caller
    // to free.
    const ULONG size = static_cast<ULONG>(sizeof(SPropValue) * (tagList.empty() ? 1 : tagList.size()));
    if (SCODE sc = MAPIAllocateBuffer(size, reinterpret_cast<LPVOID*>(&array)); sc != S_OK) return sc;
    std::memset(array, 0, size);
    bool missing = false;
    for (std::size_t i = 0; i < tagList.size(); ++i) {
        const SPropValue* value = find(tagList[i]);
        if (value == nullptr) {
            array[i].ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tagList[i]));
            array[i].Value.err = MAPI_E_NOT_FOUND;
            missing = true;
            continue;
        }
        SPropValue source = *value;
        // Nested data is allocated with MAPIAllocateMore linked to the array, so one
        // MAPIFreeBuffer on the array releases all of it, including after a failure partway
        // through.
        if (SCODE sc = PropCopyMore(&array[i], &source, MAPIAllocateMore, array); sc != S_OK) {
            MAPIFreeBuffer(array);
            return sc;
        }
    }
    *count = static_cast<ULONG>(tagList.size());
    *values = array;
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

HRESULT PropertyBag::propList(LPSPropTagArray* out) const {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    const std::vector<ULONG> list = tags();
    LPSPropTagArray array = nullptr;
    const ULONG size = static_cast<ULONG>(CbNewSPropTagArray(list.empty() ? 1 : list.size()));
    if (SCODE sc = MAPIAllocateBuffer(size, reinterpret_cast<LPVOID*>(&array)); sc != S_OK) return sc;
    array->cValues = static_cast<ULONG>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) array->aulPropTag[i] = list[i];
    *out = array;
    return S_OK;
}

HRESULT PropertyBag::deleteProps(const SPropTagArray* tags) {
    if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
    // Unknown tags are ignored, so deleting an absent property still returns S_OK.
    for (ULONG i = 0; i < tags->cValues; ++i) erase(tags->aulPropTag[i]);
    return S_OK;
}

}  // namespace selvane::outlook::host
