/*
 * Builds query strings for the web forms: PercentEncode escapes each byte outside the unreserved
 * set, and QueryAddress::add appends key=value pairs, opening with "?" and joining the rest with
 * "&".
 */
#include "selvane/contacts/web_form.h"

namespace selvane::contacts {

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High nibble then low nibble: "&" (0x26) becomes "%26"; each byte of a multi-byte
            // UTF-8 character is escaped on its own.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

QueryAddress& QueryAddress::add(std::string_view key, std::string_view value) {
    address_ += first_ ? '?' : '&';
    first_ = false;
    address_ += key;
    address_ += '=';
    address_ += PercentEncode(value);
    return *this;
}

}  // namespace selvane::contacts
