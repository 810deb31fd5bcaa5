/*
 * Checks SmtpReplyParser by feeding replies in pieces and reading back the status, code, text and
 * the bytes Feed did not take. A second test checks that a parser given a byte limit stops at it.
 * Feed returns how many bytes of a piece it consumed, so the test collects the rest of each piece
 * as left-over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selvane/smtp/smtp_reply.h"

namespace selvane::smtp {
namespace {

using Status = SmtpReplyParser::Status;

// The cases pin down the parser's rules. A reply ends at a CRLF-terminated line whose code is
// followed by a space or by nothing, and "-" lines continue it. The final CRLF is left out of the
// text. A bare "\n" does not end a line. Bytes after the last line are not taken. A code that is
// not three digits gives -1 but still completes.
TEST(SmtpReplyParser, AssemblesRepliesFromPieces) {
  struct Case {
    std::vector<std::string> pieces;
    Status status;
    int code;
    std::string text;
    std::string left_over;
  };
  const Case cases[] = {
      {{"220 ready\r\n"}, Status::kComplete, 220, "220 ready", ""},
      {{"220\r\n"}, Status::kComplete, 220, "220", ""},
      {{"2", "50 ok\r", "\n"}, Status::kComplete, 250, "250 ok", ""},
      {{"250-a\r\n", "250-b\r\n250 c\r\n"}, Status::kComplete, 250, "250-a\r\n250-b\r\n250 c", ""},
      {{"220-first\r\n220 last\r\n354 next"}, Status::kComplete, 220, "220-first\r\n220 last", "354 next"},
      {{"250 ok\r\n", "more"}, Status::kComplete, 250, "250 ok", "more"},
      {{"250 a\nb\r\n"}, Status::kComplete, 250, "250 a\nb", ""},
      {{"abc\r\n"}, Status::kComplete, -1, "abc", ""},
      {{"25\r\n"}, Status::kComplete, -1, "25", ""},
      {{"2x0 odd\r\n"}, Status::kComplete, -1, "2x0 odd", ""},
      {{"220 no line end"}, Status::kIncomplete, -1, "220 no line end", ""},
      {{"250-one\r\n"}, Status::kIncomplete, 250, "250-one\r\n", ""},
  };
  for (const Case& c : cases) {
    SmtpReplyParser parser;
    std::string left_over;
    // substr keeps the part of the piece that Feed did not consume. Once the reply is complete,
    // later pieces are left over whole, as with "more".
    for (const std::string& piece : c.pieces) left_over += piece.substr(parser.Feed(piece));
    EXPECT_EQ(parser.GetStatus(), c.status) << c.pieces.front();
    EXPECT_EQ(parser.Code(), c.code) << c.pieces.front();
    EXPECT_EQ(parser.Text(), c.text) << c.pieces.front();
    EXPECT_EQ(left_over, c.left_over) << c.pieces.front();
  }
}

TEST(SmtpReplyParser, StopsAtItsLimit) {
  // With a limit of 16, both an unending line and a long multiline reply stop after exactly 16
  // bytes with kTooLong, and the parser then takes nothing more.
  for (std::string input : {std::string(100, 'A'), std::string("250-") + std::string(20, 'x') + "\r\n250-more\r\n"}) {
    SmtpReplyParser parser(16);
    std::size_t taken = parser.Feed(input);
    EXPECT_EQ(parser.GetStatus(), Status::kTooLong) << input;
    EXPECT_EQ(taken, 16u);
    EXPECT_EQ(parser.Text().size(), 16u);
    EXPECT_EQ(parser.Feed("250 end\r\n"), 0u);
  }
}

}  // namespace
}  // namespace selvane::smtp
