// Small text helpers shared by the add-in's dialogs and commands.
#pragma once

#include <string>
#include <string_view>

namespace selvane::mailward {

// Without leading and trailing blanks, tabs and line breaks.
std::string Trimmed(std::string_view text);
std::string UpperAscii(std::string_view text);
// Copies `text` into a caller's buffer of `size` bytes, cut to fit, always
// terminated (nothing is written when size is 0).
void CopyToBuffer(std::string_view text, char* buffer, std::size_t size);

}  // namespace selvane::mailward
