// Reads text line by line, each line whole whatever its length. A line ends at
// LF or CR LF (the line break is not part of the line; a CR at the very end of
// the input is dropped too). Empty lines are skipped.
#pragma once

#include <functional>
#include <istream>
#include <string_view>
#include <type_traits>

namespace selvane::record {

// Calls `visit` for every non-empty line until it returns false. The view is
// valid only during the call. Returns false when the stream failed while
// reading (as opposed to reaching its end).
bool forEachLineUntil(std::istream& in, const std::function<bool(std::string_view)>& visit);

// As forEachLineUntil, but only for the lines that contain `needle` ignoring
// ASCII letter case. Lines without it are stepped over without being split
// out, which makes a look-up in a large file close to the cost of reading it.
bool forEachLineContainingIgnoringCase(std::istream& in, std::string_view needle,
                                       const std::function<bool(std::string_view)>& visit);

// forEachLineUntil for a visitor that returns void (reads to the end) or bool
// (false stops the reading).
template <class Visit>
bool forEachLine(std::istream& in, Visit&& visit) {
    return forEachLineUntil(in, [&](std::string_view line) {
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, std::string_view>>) {
            visit(line);
            return true;
        } else {
            return static_cast<bool>(visit(line));
        }
    });
}

}  // namespace selvane::record
