// Finds a text in a larger one ignoring ASCII letter case. When the text holds
// a byte without letter case (an e-mail address always holds "@"), candidates
// are found by scanning for that byte with memchr, which runs far ahead of a
// byte-by-byte loop; otherwise by Horspool's skip search.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace selvane::record {

class CaselessFinder {
public:
    explicit CaselessFinder(std::string_view needle);

    // The first occurrence at or after `from`, or npos. An empty needle is
    // found at `from`.
    std::size_t find(std::string_view text, std::size_t from = 0) const;

private:
    bool matchesAt(std::string_view text, std::size_t pos) const;
    std::size_t findByAnchor(std::string_view text, std::size_t from) const;
    std::size_t findBySkipping(std::string_view text, std::size_t from) const;

    std::string needle_;  // lower-cased
    std::size_t anchor_ = std::string::npos;  // index of a byte without letter case
    std::array<std::size_t, 256> skip_{};
};

}  // namespace selvane::record
