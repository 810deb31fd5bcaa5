// Length limits count characters, not bytes: text is UTF-8. A byte that does
// not start a well-formed UTF-8 sequence counts as one character of its own,
// so any byte string has a definite length and a character never takes more
// than four bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace selvane::addressbook {

inline constexpr std::size_t kMaxBytesPerCharacter = 4;

// Bytes taken by the character that starts text (1 to 4; 0 for empty text).
std::size_t characterSize(std::string_view text);

std::size_t characterCount(std::string_view text);

// The first character of text ("" for empty text).
std::string_view firstCharacter(std::string_view text);

bool isHexDigits(std::string_view text);

// Text without leading and trailing blanks (spaces and tabs).
std::string_view trimBlanks(std::string_view text);

}  // namespace selvane::addressbook
