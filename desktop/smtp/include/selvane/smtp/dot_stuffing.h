#pragma once

#include <string>
#include <string_view>

namespace selvane::smtp {

// Doubles the "." that starts a line (at the start of the text and after
// every line feed), so no line of a message can end the SMTP DATA phase.
std::string DotStuff(std::string_view text);

}  // namespace selvane::smtp
