#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selvane::smtp {

// Assembles one SMTP reply from received bytes. A reply ends with its first
// line that is not a continuation ("250-..."); lines end with CRLF.
class SmtpReplyParser {
 public:
  enum class Status { kIncomplete, kComplete, kTooLong };

  static constexpr std::size_t kDefaultLimit = 64 * 1024;

  explicit SmtpReplyParser(std::size_t limit = kDefaultLimit) : limit_(limit) {}

  // Takes bytes up to the end of the reply; returns how many it took. Bytes
  // after the reply's last line are left to the caller.
  std::size_t Feed(std::string_view data);

  Status GetStatus() const { return status_; }
  // The reply without its final line end (continuation lines keep theirs).
  // While incomplete: everything received so far.
  const std::string& Text() const { return text_; }
  // The first line's three digits, or -1 when they are not three digits.
  int Code() const { return code_; }

 private:
  void FinishLine();

  std::size_t limit_;
  std::string text_;
  std::size_t line_start_ = 0;
  int code_ = -1;
  bool first_line_ = true;
  Status status_ = Status::kIncomplete;
};

}  // namespace selvane::smtp
