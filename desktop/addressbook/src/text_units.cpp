/*
 * Steps through UTF-8 text one character at a time. characterSize gives the byte length of a
 * well-formed sequence at the start and 1 for anything else, so a stray or broken byte counts as
 * one character. Small helpers check for hex digits and trim blanks.
 */
#include "selvane/addressbook/text_units.h"

#include <algorithm>

namespace selvane::addressbook {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed sequence a lead byte announces; 0 when the byte
// cannot lead one (overlong and out-of-range leads included).
std::size_t announcedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::size_t characterSize(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = announcedLength(lead);
    // Example: "\xC3\xA9" gives 2, while "\xC3" alone, a lone continuation byte or "\xC0" gives 1.
    if (length <= 1 || length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) return 1;
    }
    // Second-byte ranges that rule out overlong forms, surrogates and values past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[1]);
    if (lead == 0xE0 && second < 0xA0) return 1;
    if (lead == 0xED && second > 0x9F) return 1;
    if (lead == 0xF0 && second < 0x90) return 1;
    if (lead == 0xF4 && second > 0x8F) return 1;
    return length;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        // characterSize is at least 1 for non-empty text, so the loop always ends.
        text.remove_prefix(characterSize(text));
        ++count;
    }
    return count;
}

std::string_view firstCharacter(std::string_view text) { return text.substr(0, characterSize(text)); }

// Empty text passes.
bool isHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    // Example: "  ab \t" gives "ab"; text of only blanks gives an empty view.
    return text.substr(first, last - first + 1);
}

}  // namespace selvane::addressbook
