/*
 * Assembles one SMTP reply byte by byte. Lines finish only on CRLF, and the first line's three
 * digits give the code. A line whose fourth character is "-" continues the reply, and any other
 * line ends it.
 */
#include "selvane/smtp/smtp_reply.h"

namespace selvane::smtp {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SmtpReplyParser::FinishLine() {
  // text_ holds the line from line_start_ up to and including its CRLF.
  std::string_view line(text_.data() + line_start_, text_.size() - line_start_ - 2);
  if (first_line_) {
    // A line such as "25x" or "OK" leaves code_ at -1.
    if (line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]))
      code_ = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    first_line_ = false;
  }
  // A line shorter than four characters, such as a bare "250", always ends the reply.
  bool continued = line.size() >= 4 && line[3] == '-';
  if (continued) {
    line_start_ = text_.size();
  } else {
    // Only the last line's CRLF is removed. The continuation lines keep theirs.
    text_.resize(text_.size() - 2);
    status_ = Status::kComplete;
  }
}

std::size_t SmtpReplyParser::Feed(std::string_view data) {
  std::size_t taken = 0;
  while (status_ == Status::kIncomplete && taken < data.size()) {
    char c = data[taken++];
    text_.push_back(c);
    // A lone LF does not finish a line, and the LF of a CRLF split across two Feed calls is still
    // recognized because text_ keeps the CR.
    if (c == '\n' && text_.size() - line_start_ >= 2 && text_[text_.size() - 2] == '\r') FinishLine();
    // The limit is checked after each byte. A reply still incomplete once text_ reaches limit_
    // bytes stops with kTooLong.
    if (status_ == Status::kIncomplete && text_.size() >= limit_) status_ = Status::kTooLong;
  }
  return taken;
}

}  // namespace selvane::smtp
