// Rewrites an address book whose records are five blank-separated words into
// the comma form before it is read.
#pragma once

#include <string>

namespace selvane::addressbook {

// 1: converted; -1: left alone (not a blank-separated book, or the rewrite
// failed and the original stays as it was); -2: the file cannot be read.
//
// The first record decides: it must split at blanks into exactly five words,
// hold no comma and carry a Computer ID (hexadecimal digits, at most 12) as
// its fourth word, so a comma-form book whose names hold blanks is never
// taken apart. The result goes to a new temporary file beside the original
// and replaces it by renaming, so the original is never missing.
int ConvertBlankSeparatedBook(const std::string& path);

}  // namespace selvane::addressbook
