#include "caseless_finder.h"

#include "selvane/record/ascii_case.h"

namespace selvane::record {

CaselessFinder::CaselessFinder(std::string_view needle) {
    needle_.reserve(needle.size());
    for (char c : needle) needle_ += asciiLower(c);
    skip_.fill(needle_.size());
    for (std::size_t i = 0; i + 1 < needle_.size(); ++i) {
        const std::size_t distance = needle_.size() - 1 - i;
        skip_[static_cast<unsigned char>(needle_[i])] = distance;
        skip_[static_cast<unsigned char>(asciiUpper(needle_[i]))] = distance;
    }
}

std::size_t CaselessFinder::find(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    if (from > text.size()) return std::string_view::npos;
    if (m == 0) return from;
    const char last = needle_[m - 1];
    std::size_t pos = from;
    while (pos + m <= text.size()) {
        const char tail = text[pos + m - 1];
        if (asciiLower(tail) == last) {
            std::size_t i = m - 1;
            while (i > 0 && asciiLower(text[pos + i - 1]) == needle_[i - 1]) --i;
            if (i == 0) return pos;
        }
        pos += skip_[static_cast<unsigned char>(tail)];
    }
    return std::string_view::npos;
}

}  // namespace selvane::record
