#pragma once

#include <string>
#include <string_view>

namespace selvane::smtp {

// Encodes text as quoted-printable with CRLF line ends. Any of CRLF, LF or a
// lone CR in the input ends a line. Encoded lines stay within 76 characters.
// With `close_with_soft_break` the result ends in a soft line break ("="), for
// a layout that always puts a line end after the text: the receiver then
// decodes exactly the given text, without an extra line end.
std::string EncodeQuotedPrintable(std::string_view text, bool close_with_soft_break);

}  // namespace selvane::smtp
