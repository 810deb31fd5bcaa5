/*
 * Helpers for text placed in mail headers: they flatten line breaks, and they format dates and
 * zone offsets in the "Thu, 01 Jan 1970 05:30:00 +0530" form.
 */
#include "selvane/smtp/header_text.h"

#include <cstdio>
#include <cstdlib>

namespace selvane::smtp {

// Any run of CR and LF characters becomes a single blank, so "a\n\n\rb" gives "a b" and the value
// can never begin a new header line.
std::string StripLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_break = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!in_break) out.push_back(' ');
      in_break = true;
    } else {
      out.push_back(c);
      in_break = false;
    }
  }
  return out;
}

// The sign comes from the offset and the digits from its magnitude: -300 gives "-0500", and 330
// gives "+0530".
std::string FormatZoneOffset(int offset_minutes) {
  int magnitude = std::abs(offset_minutes);
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d%02d", offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::string FormatMailDate(std::time_t when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // The date uses the local time zone, as TZ and tzset determine it.
  localtime_r(&when, &local);
  char text[64];
  // The modulo operations keep both array indexes within range.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d ", kDays[local.tm_wday % 7], local.tm_mday,
                kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  // tm_gmtoff already includes daylight saving time when it is in force.
  return text + FormatZoneOffset(static_cast<int>(local.tm_gmtoff / 60));
}

}  // namespace selvane::smtp
