/*
 * Exact-string tests of what CMailMessage and CMailAttachment produce. They cover header layout
 * for plain and multipart messages, how CR and LF in user-supplied header text are turned into
 * spaces, the dot-stuffed quoted-printable form of the stored body, and base64 encoding of
 * attachment files written into a temporary folder. ComposeHeader receives a fixed date string so
 * the expected text stays constant, while GetHeader inserts the current date, which is matched by
 * a pattern.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "selvane/smtp/base64_lines.h"
#include "selvane/smtp/mail_attachment.h"
#include "selvane/smtp/mail_message.h"
#include "temp_folder.h"

namespace selvane::smtp {
namespace {

// Records a non-fatal failure if Load fails and still returns the attachment, so later
// expectations run and report too.
CMailAttachment LoadedAttachment(const testing::TempFolder& folder, const std::string& name, const std::string& bytes) {
  CMailAttachment attachment;
  EXPECT_TRUE(attachment.Load(folder.Write(name, bytes)));
  return attachment;
}

TEST(MailHeader, SinglePartLayout) {
  CMailMessage message;
  message.SetFrom(CMailAddress("Ann Sender", "ann@x.org"));
  message.AddRecipients("Bob <bob@y.org>; carl@z.org", RecipientKind::kTo);
  message.AddRecipients("hidden@z.org", RecipientKind::kBcc);
  message.SetSubject("Hello");
  message.SetBody("plain text");
  // The Bcc address appears nowhere in the header. The "; " between To recipients becomes "," in
  // the header. Without attachments, the body is a single text/plain US-ASCII part.
  EXPECT_EQ(message.ComposeHeader("DATE"),
            "From: Ann Sender <ann@x.org>\r\n"
            "To: Bob <bob@y.org>,carl@z.org\r\n"
            "Subject: Hello\r\n"
            "Date: DATE\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-type: text/plain; charset=US-ASCII\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "\r\n");
}

TEST(MailHeader, MultipartLayoutWithCcAndReplyTo) {
  testing::TempFolder folder;
  CMailMessage message;
  // An empty friendly name gives a bare address.
  message.SetFrom(CMailAddress("", "ann@x.org"));
  message.SetReplyTo(CMailAddress("Desk", "desk@x.org"));
  message.AddRecipients("hidden@z.org", RecipientKind::kBcc);
  message.AddRecipients("C One <c1@z.org>, c2@z.org", RecipientKind::kCc);
  message.SetSubject("Files");
  // The body contains non-ASCII UTF-8 bytes, which the text part header below declares as charset
  // utf-8.
  message.SetBody("caf\xc3\xa9");
  EXPECT_EQ(message.AddAttachment(LoadedAttachment(folder, "a.qrn", "x")), 0u);
  EXPECT_EQ(message.AddAttachment(LoadedAttachment(folder, "b.qrn", "y")), 1u);
  // A "To" line is written even though there are no To recipients. Reply-To comes after X-Mailer.
  // Attachments switch the type to multipart/mixed with a fixed boundary.
  EXPECT_EQ(message.ComposeHeader("DATE"),
            "From: ann@x.org\r\n"
            "To: \r\n"
            "Cc: C One <c1@z.org>,c2@z.org\r\n"
            "Subject: Files\r\n"
            "Date: DATE\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "Reply-To: Desk <desk@x.org>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n"
            "\r\n");
  EXPECT_EQ(message.TextPartHeader(),
            "\r\n--#BOUNDARY#\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n");
  // The part header starts with two line ends, which close the content of the previous part before
  // the boundary.
  EXPECT_EQ(CMailMessage::AttachmentPartHeader(message.Attachments()[1]),
            "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=b.qrn\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=b.qrn\r\n\r\n");
}

TEST(MailHeader, UserTextCannotAddHeaderLines) {
  CMailMessage message;
  message.SetFrom(CMailAddress("Ann\r\nBcc: evil@x", "ann@x.org"));
  message.AddRecipient(CMailAddress("Bob\n", "bob@y.org"), RecipientKind::kTo);
  message.SetSubject("Hi\r\nX-Injected: yes\r\n\r\nbody");
  std::string header = message.GetHeader();
  EXPECT_NE(header.find("From: Ann Bcc: evil@x <ann@x.org>\r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("To: Bob  <bob@y.org>\r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("Subject: Hi X-Injected: yes body\r\n"), std::string::npos) << header;
  // Exactly one empty line, at the end.
  EXPECT_EQ(header.find("\r\n\r\n"), header.size() - 4);
  EXPECT_TRUE(std::regex_search(
      header, std::regex("\r\nDate: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                         "[0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}\r\n")))
      << header;
}

// The stored body has LF turned into CRLF, an extra dot before any line starting with ".", "="
// written as "=3D", and a closing "=" soft break, even when the body is empty.
TEST(MailBody, StoredAsDotStuffedQuotedPrintable) {
  const std::pair<std::string, std::string> cases[] = {
      {".", "..="},
      {"a\n.\nb", "a\r\n..\r\nb="},
      {".x=1\r\n", "..x=3D1\r\n="},
      {"", "="},
  };
  for (const auto& [text, stored] : cases) {
    CMailMessage message;
    message.SetBody(text);
    EXPECT_EQ(message.Body(), stored) << text;
  }
}

TEST(MailAttachment, LoadEncodesTheFile) {
  struct Case {
    std::string bytes;
    std::string encoded;
  };
  // An empty file gives just a line end. "M" gives one padded group. 57 zero bytes encode to
  // exactly 76 characters, one full line, followed by its line end and one more.
  const Case cases[] = {
      {"", "\r\n"},
      {"M", "TQ==\r\n"},
      {std::string(57, '\0'), std::string(76, 'A') + "\r\n\r\n"},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    CMailAttachment attachment;
    ASSERT_TRUE(attachment.Load(folder.Write("file.bin", c.bytes)));
    EXPECT_EQ(attachment.EncodedData(), c.encoded) << c.bytes.size();
    EXPECT_EQ(attachment.EncodedLength(), c.encoded.size());
    EXPECT_EQ(attachment.FileName(), "file.bin");
    EXPECT_EQ(attachment.Title(), "file.bin");
  }
}

TEST(MailAttachment, LargeFileReadInPiecesMatchesWholeEncoding) {
  testing::TempFolder folder;
  // 393,216 bytes plus a 1001-byte tail that is not a multiple of 3. Reading in pieces must yield
  // the same text as a single whole-buffer encoding.
  std::string bytes = testing::RandomBytes(3 * 64 * 1024 * 2 + 1001, 11);
  CMailAttachment attachment;
  ASSERT_TRUE(attachment.Load(folder.Write("big.dat", bytes)));
  EXPECT_EQ(attachment.EncodedData(), EncodeBase64Lines(bytes));
}

TEST(MailAttachment, UnreadablePathLeavesItEmpty) {
  testing::TempFolder folder;
  // Both a file that does not exist and a directory must fail to load and leave every field empty.
  for (std::string path : {(folder.Path() / "missing.qrn").string(), folder.Path().string()}) {
    CMailAttachment attachment;
    EXPECT_FALSE(attachment.Load(path)) << path;
    EXPECT_TRUE(attachment.FileName().empty());
    EXPECT_TRUE(attachment.Title().empty());
    EXPECT_EQ(attachment.EncodedLength(), 0u);
  }
}

}  // namespace
}  // namespace selvane::smtp
