// Finds a text in a larger one ignoring ASCII letter case (Horspool's skip
// search, so a long text is mostly stepped over rather than read byte by byte).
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

    std::size_t size() const { return needle_.size(); }

private:
    std::string needle_;  // lower-cased
    std::array<std::size_t, 256> skip_{};
};

}  // namespace selvane::record
