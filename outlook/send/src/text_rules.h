// Small text and file helpers shared by the sending side.
#pragma once

#include <string>
#include <string_view>

namespace selvane::mailsend {

// The part after the last "/" or "\"; names from messages never choose a folder.
std::string BaseName(std::string_view name);
// Writes every byte; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
// Without leading and trailing blanks and tabs.
std::string Trim(std::string_view text);
// The text of an SDK string field ("" for null).
inline std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace selvane::mailsend
