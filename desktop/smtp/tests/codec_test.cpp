/*
 * Tests the encoders and header helpers: base64 lines against known answers, a bit-by-bit
 * reference and piecewise input; quoted-printable escapes and line limits; dot stuffing;
 * line-break flattening; and date and zone formatting under fixed TZ settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "selvane/smtp/base64_lines.h"
#include "selvane/smtp/dot_stuffing.h"
#include "selvane/smtp/header_text.h"
#include "selvane/smtp/quoted_printable.h"
#include "temp_folder.h"

namespace selvane::smtp {
namespace {

std::string Repeat(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// Each case also checks that EncodedSize equals the actual output length, because callers size
// their buffers with it.
TEST(MailBase64Lines, KnownAnswers) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"", "\r\n"},
      {"f", "Zg==\r\n"},
      {"fo", "Zm8=\r\n"},
      {"foo", "Zm9v\r\n"},
      {"foobar", "Zm9vYmFy\r\n"},
      {std::string("\xff\xfe\x00", 3), "//4A\r\n"},
      // 57 bytes fill one 76-character line exactly; the closing line end
      // then leaves an empty line.
      {std::string(57, 'a'), Repeat("YWFh", 19) + "\r\n\r\n"},
      {std::string(58, 'a'), Repeat("YWFh", 19) + "\r\nYQ==\r\n"},
      {std::string(114, 'a'), Repeat("YWFh", 19) + "\r\n" + Repeat("YWFh", 19) + "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string encoded = EncodeBase64Lines(c.input);
    EXPECT_EQ(encoded, c.expected) << "input size " << c.input.size();
    EXPECT_EQ(encoded.size(), Base64LineEncoder::EncodedSize(c.input.size())) << "input size " << c.input.size();
  }
}

// Bit by bit, the slow and obvious way.
std::string ReferenceBase64Lines(const std::string& input) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string chars;
  for (std::size_t bit = 0; bit < input.size() * 8; bit += 6) {
    int value = 0;
    for (std::size_t b = bit; b < bit + 6; ++b) {
      int byte = b / 8 < input.size() ? static_cast<unsigned char>(input[b / 8]) : 0;
      value = value * 2 + ((byte >> (7 - b % 8)) & 1);
    }
    chars += alphabet[value];
  }
  while (chars.size() % 4) chars += '=';
  std::string out;
  // A CRLF follows each full 76-character chunk. When the text ends exactly on a line, the closing
  // CRLF adds an empty line, just as the encoder does.
  for (std::size_t at = 0; at < chars.size(); at += 76) out += chars.substr(at, 76) + (at + 76 <= chars.size() ? "\r\n" : "");
  return out + "\r\n";
}

TEST(MailBase64Lines, MatchesReferenceForAllByteValuesAndLengths) {
  // The sizes sit around the 57-byte line input (56, 57, 58, 113, 114, 115) and the 3-byte group,
  // which covers both the wide path and the plain path.
  for (std::size_t size : {1u, 2u, 3u, 56u, 57u, 58u, 113u, 114u, 115u, 571u, 4096u}) {
    std::string input = testing::RandomBytes(size, static_cast<unsigned>(size));
    EXPECT_EQ(EncodeBase64Lines(input), ReferenceBase64Lines(input)) << size;
  }
  std::string every_value;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) every_value.push_back(static_cast<char>((b * 7 + round) & 0xff));
  EXPECT_EQ(EncodeBase64Lines(every_value), ReferenceBase64Lines(every_value));
}

TEST(MailBase64Lines, PiecewiseInputGivesTheSameText) {
  std::string input = testing::RandomBytes(10007, 7);
  std::string whole = EncodeBase64Lines(input);
  // Pieces of 1 and 2 bytes keep filling pending_, while 57 and 1000 reach the whole-line path
  // with different alignments.
  for (std::size_t piece : {1u, 2u, 4u, 56u, 57u, 1000u}) {
    std::string out(Base64LineEncoder::EncodedSize(input.size()), '\0');
    Base64LineEncoder encoder(out.data());
    for (std::size_t at = 0; at < input.size(); at += piece) {
      std::size_t size = std::min(piece, input.size() - at);
      encoder.Append(reinterpret_cast<const unsigned char*>(input.data() + at), size);
    }
    encoder.Finish();
    // Written must reach the full EncodedSize, so the output has no unused tail.
    EXPECT_EQ(encoder.Written(), out.size());
    EXPECT_EQ(out, whole) << "piece size " << piece;
  }
}

TEST(MailQuotedPrintable, KnownAnswers) {
  struct Case {
    std::string input;
    bool close_with_soft_break;
    std::string expected;
  };
  // With 74 characters on the line, a three-character escape would reach 77, so the soft break
  // comes first.
  const std::string a74(74, 'a');
  const Case cases[] = {
      {"hello", false, "hello"},
      {"a=b", false, "a=3Db"},
      {"a  b", false, "a  b"},
      {"trailing \nx", false, "trailing=20\r\nx"},
      {"tab\t", false, "tab=09"},
      {"caf\xc3\xa9", false, "caf=C3=A9"},
      {std::string("\x01\x7f", 2), false, "=01=7F"},
      {"one\ntwo\r\nthree\rfour", false, "one\r\ntwo\r\nthree\r\nfour"},
      {"\n\n", false, "\r\n\r\n"},
      {std::string(80, 'a'), false, std::string(75, 'a') + "=\r\n" + std::string(5, 'a')},
      // An escape is never cut by a soft break.
      {a74 + "\xc3\xa9", false, a74 + "=\r\n=C3=A9"},
      {"hello", true, "hello="},
      {"hello\n", true, "hello\r\n="},
      {"", true, "="},
      {std::string(75, 'a'), true, std::string(75, 'a') + "="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeQuotedPrintable(c.input, c.close_with_soft_break), c.expected) << "input: " << c.input;
  }
}

TEST(MailQuotedPrintable, NoLineLongerThan76) {
  std::string input = testing::RandomBytes(5000, 3);
  // Encoded with close_with_soft_break set, so the final "=" also counts toward the last line's
  // length.
  std::string encoded = EncodeQuotedPrintable(input, true);
  std::size_t start = 0;
  while (start < encoded.size()) {
    std::size_t end = encoded.find("\r\n", start);
    if (end == std::string::npos) end = encoded.size();
    EXPECT_LE(end - start, 76u);
    start = end + 2;
  }
  // No raw NUL, 0x80 or 0xFF byte may survive the encoding.
  EXPECT_EQ(encoded.find_first_of(std::string("\0\x80\xff", 3)), std::string::npos);
}

TEST(SmtpDotStuffing, KnownAnswers) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {".", ".."},
      {"no dots here.", "no dots here."},
      {".a\n.b\r\nc.\n", "..a\n..b\r\nc.\n"},
      {"a\r\n.\r\nb", "a\r\n..\r\nb"},
      {"..", "..."},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(DotStuff(input), expected) << "input: " << input;
}

TEST(MailHeaderText, LineBreaksBecomeOneBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a\r\nBcc: x@y", "a Bcc: x@y"},
      {"a\n\n\rb", "a b"},
      {"\r", " "},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StripLineBreaks(input), expected);
}

TEST(MailHeaderText, ZoneOffsets) {
  const std::pair<int, std::string> cases[] = {
      {0, "+0000"}, {-300, "-0500"}, {330, "+0530"}, {-30, "-0030"}, {765, "+1245"},
  };
  for (const auto& [minutes, expected] : cases) EXPECT_EQ(FormatZoneOffset(minutes), expected) << minutes;
}

// Sets TZ for the duration of a scope and restores the earlier value, or unsets TZ if it had none.
// tzset is called each time so localtime_r sees the change.
class ZoneSetting {
 public:
  explicit ZoneSetting(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneSetting() {
    if (had_) ::setenv("TZ", old_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(MailHeaderText, DatesInLocalTimeWithZone) {
  struct Case {
    const char* zone;
    std::time_t when;
    std::string expected;
  };
  const Case cases[] = {
      {"UTC0", 0, "Thu, 01 Jan 1970 00:00:00 +0000"},
      {"IST-5:30", 0, "Thu, 01 Jan 1970 05:30:00 +0530"},
      // Daylight saving time in force: four hours west, not five.
      {"EST5EDT,M3.2.0,M11.1.0", 1593604800, "Wed, 01 Jul 2020 08:00:00 -0400"},
      {"EST5EDT,M3.2.0,M11.1.0", 1606824000, "Tue, 01 Dec 2020 07:00:00 -0500"},
  };
  for (const Case& c : cases) {
    ZoneSetting zone(c.zone);
    EXPECT_EQ(FormatMailDate(c.when), c.expected) << c.zone;
  }
}

}  // namespace
}  // namespace selvane::smtp
