// Parses arbitrary address texts and checks what every parsed address may
// hold: no separators, no surrounding blanks, never an empty address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/smtp/error_values.h"
#include "selvane/smtp/recipient_list.h"

namespace smtp = selvane::smtp;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void CheckTrimmedWithoutSeparators(const std::string& text) {
  Check(text.find_first_of(",;") == std::string::npos);
  if (!text.empty()) Check(!IsBlank(text.front()) && !IsBlank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<smtp::CMailAddress> out;
  smtp::SetLastError(smtp::kErrorNone);
  bool ok = smtp::ParseRecipientList(text, out);
  Check(smtp::LastError() == (ok ? smtp::kErrorNone : smtp::kErrorMisplacedBracket));
  // Every address takes at least one character and one separator.
  Check(out.size() <= (size + 1) / 2);
  for (const smtp::CMailAddress& address : out) {
    Check(!address.EmailAddress().empty());
    CheckTrimmedWithoutSeparators(address.EmailAddress());
    CheckTrimmedWithoutSeparators(address.FriendlyName());
    Check(address.FriendlyName().find('<') == std::string::npos);
    Check(!address.GetRegularFormat().empty());
  }
  return 0;
}
