/*
 * ASCII-only trimming, upper-casing and bounded copying into C buffers.
 */
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace selvane::mailward {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    // Empty or all-blank text gives an empty string.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    // For "  ab \n", first is 2 and last is 3, giving "ab".
    return std::string(text.substr(first, last - first + 1));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only a to z change; any other byte is kept as it is.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

void CopyToBuffer(std::string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return;
    // size - 1 leaves room for the terminator: "hello" into 4 bytes becomes "hel".
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

}  // namespace selvane::mailward
