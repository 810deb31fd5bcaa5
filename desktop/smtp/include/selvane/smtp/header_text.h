#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace selvane::smtp {

// Replaces every run of CR and LF with one blank, so text from the user cannot
// start a new header line or SMTP command.
std::string StripLineBreaks(std::string_view text);

// "+hhmm"/"-hhmm" for an offset east of UTC in minutes.
std::string FormatZoneOffset(int offset_minutes);

// "Sun, 13 Dec 2026 01:02:03 +0100" for `when` in the local time zone, with
// English day and month names whatever the locale.
std::string FormatMailDate(std::time_t when);

}  // namespace selvane::smtp
