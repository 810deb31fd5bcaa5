// The properties of one stored object, kept as deep copies in MAPI memory and
// handed out with the GetProps / SetProps / DeleteProps rules.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::outlook::host {

using Bytes = std::vector<BYTE>;

class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(const PropertyBag& other);
    PropertyBag& operator=(const PropertyBag& other);
    ~PropertyBag();

    // Values are kept by property identifier; a value of another type under
    // the same identifier replaces the old one.
    HRESULT set(const SPropValue& value);
    void setString(ULONG tag, std::string_view text);
    void setLong(ULONG tag, LONG value);
    void setBool(ULONG tag, bool value);
    void setBinary(ULONG tag, const Bytes& bytes);
    void setStrings(ULONG tag, const std::vector<std::string>& texts);
    bool erase(ULONG tag);

    // The value under the tag's identifier when its type matches (any type
    // for PT_UNSPECIFIED).
    const SPropValue* find(ULONG tag) const;
    bool has(ULONG tag) const { return find(tag) != nullptr; }
    std::optional<std::string> string(ULONG tag) const;
    std::optional<LONG> number(ULONG tag) const;
    std::optional<Bytes> binary(ULONG tag) const;
    std::vector<std::string> strings(ULONG tag) const;
    std::vector<ULONG> tags() const;

    // IMAPIProp semantics: missing values come back as PT_ERROR with
    // MAPI_W_ERRORS_RETURNED; the array is the caller's MAPI block.
    HRESULT getProps(const SPropTagArray* tags, ULONG* count, LPSPropValue* values) const;
    HRESULT propList(LPSPropTagArray* tags) const;
    HRESULT deleteProps(const SPropTagArray* tags);

private:
    std::map<ULONG, LPSPropValue> values_;  // by identifier; one MAPI block each
};

}  // namespace selvane::outlook::host
