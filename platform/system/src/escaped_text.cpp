/*
 * Escapes text fields byte by byte and reverses it. EscapeField turns control bytes, DEL, '%' and
 * '"' into '%' plus two uppercase hex digits, and copies every other byte, including bytes 0x80
 * and up. UnescapeField accepts either hex case and returns nullopt for a short or non-hex escape,
 * or for a raw byte that should have been escaped.
 */
#include "selvane/platform/escaped_text.h"

namespace selvane::platform {
namespace {

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%' || c == '"'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeField(std::string_view raw) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(raw.size());
  for (char ch : raw) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      // The high nibble comes first, so '\n' (0x0A) becomes "%0A".
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> UnescapeField(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const auto c = static_cast<unsigned char>(escaped[i]);
    if (c == '%') {
      // A '%' needs two bytes after it: in "ab%0" the '%' is at index 2 and 2 + 2 >= 4, so it
      // fails.
      if (i + 2 >= escaped.size()) return std::nullopt;
      const int high = HexValue(escaped[i + 1]);
      const int low = HexValue(escaped[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (NeedsEscape(c)) {
      // A raw control byte, DEL or quote cannot come from EscapeField, so the text is rejected.
      return std::nullopt;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace selvane::platform
