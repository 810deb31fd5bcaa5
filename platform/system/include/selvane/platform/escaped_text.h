#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvane::platform {

// Percent-encodes the bytes that would break a quoted, one-line text field:
// control bytes, DEL, '%' and '"'. Everything else (UTF-8 included) stays as is,
// so stored settings remain readable.
std::string EscapeField(std::string_view raw);

// Reverses EscapeField. Returns nothing for a '%' not followed by two
// hexadecimal digits or for a raw byte that EscapeField would have encoded.
std::optional<std::string> UnescapeField(std::string_view escaped);

}  // namespace selvane::platform
