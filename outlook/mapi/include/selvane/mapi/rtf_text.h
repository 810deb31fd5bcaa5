// Conversions between rich text and plain text, as a message store keeps its
// two body forms in step.
#pragma once

#include <string>
#include <string_view>

namespace selvane::mapi::rtf {

// The readable text of an RTF document: groups that are destinations
// (font and colour tables, "\*" groups, pictures, document info) are skipped,
// \par and \line become CR LF, \tab a tab, \'hh its byte, escaped symbols
// themselves. In RTF that carries HTML, the tags (\*\htmltag groups) give no
// text but their paragraph marks still break lines. Malformed input gives
// whatever text was readable.
std::string plainTextOf(std::string_view rtf);

// A minimal RTF document holding the text: special characters escaped,
// bytes of 128 and more as \'hh, line breaks (CR LF, LF or CR) as \par.
std::string rtfFromPlainText(std::string_view text);

}  // namespace selvane::mapi::rtf
