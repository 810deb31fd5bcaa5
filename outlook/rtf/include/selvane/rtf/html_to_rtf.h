// HTML (or text already marked up with <BR>) to rich text that carries the
// HTML inside it: tags in ignorable \*\htmltag groups, paragraph and line
// break tags as paragraph marks, under a fixed header marked \fromhtml1.
#pragma once

#include <string>

namespace selvane::rtf {

// Returns 1 with the rich text in `output`, or 0 when a "<" has no ">" after
// it (then `output` is the input unchanged). Code page 65001 is written as 0.
int ConvertHtmlToRtf(const std::string& input, int codePage, std::string& output);

}  // namespace selvane::rtf
