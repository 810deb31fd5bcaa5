/*
 * Finds a needle in text ignoring ASCII case. The constructor lower-cases the needle once, picks
 * an anchor byte and fills a skip table; find then uses a memchr scan for the anchor or a Horspool
 * skip search. Every candidate is confirmed by matchesAt, so the anchor and table only decide
 * where to look.
 */
#include "caseless_finder.h"

#include <cstring>

#include "selvane/record/ascii_case.h"

namespace selvane::record {
namespace {

bool isAsciiLetter(char c) { return asciiLower(c) != asciiUpper(c); }

// Bytes that occur about once per address-book line make the best anchors.
std::size_t pickAnchor(std::string_view needle) {
    const std::size_t at = needle.find('@');
    if (at != std::string_view::npos) return at;
    std::size_t best = std::string_view::npos;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (isAsciiLetter(needle[i])) continue;
        // Digits and dots are common in addresses; any other byte is rarer.
        const bool common = (needle[i] >= '0' && needle[i] <= '9') || needle[i] == '.';
        // The first non-letter stays as fallback until a rare one replaces it and ends the scan:
        // "a.b-c" gives 1 at the dot, then 3 at the dash; an all-letter needle gives npos.
        if (best == std::string_view::npos || !common) best = i;
        if (!common) break;
    }
    return best;
}

}  // namespace

CaselessFinder::CaselessFinder(std::string_view needle) {
    needle_.reserve(needle.size());
    for (char c : needle) needle_ += asciiLower(c);
    anchor_ = pickAnchor(needle_);
    // Unlisted bytes skip the whole needle; both cases of each byte but the last skip by its
    // distance from the end, the rightmost occurrence winning: for "abc", a skips 2 and b skips 1.
    skip_.fill(needle_.size());
    for (std::size_t i = 0; i + 1 < needle_.size(); ++i) {
        const std::size_t distance = needle_.size() - 1 - i;
        skip_[static_cast<unsigned char>(needle_[i])] = distance;
        skip_[static_cast<unsigned char>(asciiUpper(needle_[i]))] = distance;
    }
}

std::size_t CaselessFinder::find(std::string_view text, std::size_t from) const {
    if (from > text.size()) return std::string_view::npos;
    if (needle_.empty()) return from;
    return anchor_ != std::string::npos ? findByAnchor(text, from) : findBySkipping(text, from);
}

bool CaselessFinder::matchesAt(std::string_view text, std::size_t pos) const {
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        // Callers keep pos plus the needle size within text; only text bytes need lowering, since
        // needle_ already is.
        if (asciiLower(text[pos + i]) != needle_[i]) return false;
    }
    return true;
}

std::size_t CaselessFinder::findByAnchor(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    const char anchor = needle_[anchor_];
    std::size_t pos = from;  // candidate start
    while (pos + m <= text.size()) {
        const char* scanFrom = text.data() + pos + anchor_;
        // Covers only anchors of starts up to size - m: size 10, m 4, anchor 1 and pos 0 scan 7
        // bytes from index 1, for starts 0 to 6.
        const std::size_t scanLength = text.size() - (m - 1 - anchor_) - (pos + anchor_);
        const auto* hit = static_cast<const char*>(std::memchr(scanFrom, anchor, scanLength));
        if (hit == nullptr) break;
        pos = static_cast<std::size_t>(hit - text.data()) - anchor_;
        if (matchesAt(text, pos)) return pos;
        ++pos;
    }
    return std::string_view::npos;
}

std::size_t CaselessFinder::findBySkipping(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    const char last = needle_[m - 1];
    std::size_t pos = from;
    while (pos + m <= text.size()) {
        const char tail = text[pos + m - 1];
        if (asciiLower(tail) == last && matchesAt(text, pos)) return pos;
        pos += skip_[static_cast<unsigned char>(tail)];
    }
    return std::string_view::npos;
}

}  // namespace selvane::record
