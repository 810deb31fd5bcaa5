/*
 * Encodes text as quoted-printable. Input lines split on CRLF, lone CR or lone LF become CRLF hard
 * breaks. Within a line, each byte becomes either a literal character or an "=XX" token, and
 * LineWriter places soft breaks between tokens to keep every line within limits.
 */
#include "selvane/smtp/quoted_printable.h"

namespace selvane::smtp {

namespace {

// Room for the "=" of a soft line break keeps every line within 76 characters.
constexpr std::size_t kMaxLineContent = 75;
constexpr char kHex[] = "0123456789ABCDEF";

// LineWriter counts the characters on the current output line. Before any token that would push
// the line past 75 characters, it inserts "=\r\n", so a three-character escape is never split.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}

  void Token(const char* token, std::size_t size) {
    if (length_ + size > kMaxLineContent) {
      out_.append("=\r\n", 3);
      length_ = 0;
    }
    out_.append(token, size);
    length_ += size;
  }
  void HardBreak() {
    out_.append("\r\n", 2);
    length_ = 0;
  }

 private:
  std::string& out_;
  std::size_t length_ = 0;
};

void EncodeLine(std::string_view line, LineWriter& writer) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    bool blank = c == ' ' || c == '\t';
    // Printable ASCII other than "=" is written literally. A blank is written literally only when
    // it is not the last character of the line, so "trailing \n" gives "trailing=20".
    bool literal = (c >= 33 && c <= 126 && c != '=') || (blank && i + 1 < line.size());
    if (literal) {
      char token = static_cast<char>(c);
      writer.Token(&token, 1);
    } else {
      // For example, byte 0xC3 gives the token "=C3".
      char token[3] = {'=', kHex[c >> 4], kHex[c & 0x0f]};
      writer.Token(token, 3);
    }
  }
}

}  // namespace

// With close_with_soft_break, a final "=" is appended, which makes any line end the caller adds
// afterwards a soft one.
std::string EncodeQuotedPrintable(std::string_view text, bool close_with_soft_break) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 4);
  LineWriter writer(out);
  std::size_t start = 0;
  while (true) {
    // Each CRLF, lone CR or lone LF ends one line, so "\r\n" counts as one break and "\n\n" counts
    // as two.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      EncodeLine(text.substr(start), writer);
      break;
    }
    EncodeLine(text.substr(start, end - start), writer);
    writer.HardBreak();
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  if (close_with_soft_break) out.push_back('=');
  return out;
}

}  // namespace selvane::smtp
