/*
 * Splits a recipient text on "," and ";" into CMailAddress entries appended to out. Each piece is
 * either a bare address, or "Name <address>" with the name and address trimmed.
 */
#include "selvane/smtp/recipient_list.h"

#include "selvane/smtp/error_values.h"

namespace selvane::smtp {

namespace {

// IsBlank matches the same characters as the "C" locale isspace, without depending on the current
// locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool ParseRecipientList(std::string_view text, std::vector<CMailAddress>& out) {
  std::size_t start = 0;
  // Using "<=" means the piece after the last separator is processed too. Empty pieces, such as
  // the one after a trailing ",", are skipped below.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(",;", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;

    std::string_view name;
    std::string_view address = piece;
    std::size_t open = piece.find('<');
    if (open != std::string_view::npos) {
      std::size_t close = piece.find('>');
      // A "<" with no ">" after it fails the whole call, but the addresses already appended from
      // earlier pieces stay in out.
      if (close == std::string_view::npos || close < open) {
        SetLastError(kErrorMisplacedBracket);
        return false;
      }
      // Text after ">" is ignored.
      name = piece.substr(0, open);
      address = piece.substr(open + 1, close - open - 1);
    }
    name = Trim(name);
    address = Trim(address);
    // Pieces whose address is empty after trimming add nothing.
    if (!address.empty()) out.emplace_back(std::string(name), std::string(address));
  }
  return true;
}

}  // namespace selvane::smtp
