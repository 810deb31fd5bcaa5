// Feeds server bytes to the reply parser in pieces whose sizes come from the
// input, and checks that splitting never changes the result and that the
// parser keeps to its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "selvane/smtp/smtp_reply.h"

using selvane::smtp::SmtpReplyParser;

namespace {

constexpr std::size_t kLimit = 512;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t piece = 1 + data[0] % 17;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  SmtpReplyParser whole(kLimit);
  std::size_t whole_taken = whole.Feed(input);

  SmtpReplyParser split(kLimit);
  std::size_t split_taken = 0;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    std::size_t taken = split.Feed(input.substr(at, piece));
    Check(taken <= piece);
    split_taken += taken;
    if (split.GetStatus() != SmtpReplyParser::Status::kIncomplete) break;
  }

  Check(whole_taken <= input.size());
  Check(whole_taken == split_taken);
  Check(whole.GetStatus() == split.GetStatus());
  Check(whole.Code() == split.Code());
  Check(whole.Text() == split.Text());
  Check(whole.Text().size() <= kLimit);
  Check(whole.Code() >= -1 && whole.Code() <= 999);
  if (whole.GetStatus() == SmtpReplyParser::Status::kComplete) {
    // The reply's bytes are what was taken, less the final line end.
    Check(whole_taken >= 2 && input.substr(whole_taken - 2, 2) == "\r\n");
    Check(whole.Text() == input.substr(0, whole_taken - 2));
  }
  return 0;
}
