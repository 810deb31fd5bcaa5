#pragma once

#include <string_view>
#include <vector>

#include "selvane/smtp/mail_address.h"

namespace selvane::smtp {

// Splits an address text at "," and ";" and appends each non-empty address to
// `out`. Returns false (leaving what was added so far) when a piece holds "<"
// without a ">" after it.
bool ParseRecipientList(std::string_view text, std::vector<CMailAddress>& out);

}  // namespace selvane::smtp
