/*
 * Doubles every "." that starts a line (after LF or at the very start), so no data line can read
 * as the SMTP end-of-data marker.
 */
#include "selvane/smtp/dot_stuffing.h"

namespace selvane::smtp {

std::string DotStuff(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  bool line_start = true;
  for (char c : text) {
    if (line_start && c == '.') out.push_back('.');
    out.push_back(c);
    line_start = c == '\n';
  }
  return out;
}

}  // namespace selvane::smtp
