/*
 * End-to-end tests that send messages through CSMTPConnection to one aiosmtpd process shared by
 * the whole suite. Inspect expects the Nth message as message-N.eml and message-N.envelope, and
 * runs a Python fixture script that splits it into headers, MIME structure, decoded text and
 * attachment files. These are compared with what was sent. Because the counter is incremented once
 * per Inspect call, each test must send exactly one message and inspect it before the next test
 * sends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "python_programs.h"
#include "selvane/smtp/error_values.h"
#include "selvane/smtp/smtp_connection.h"
#include "temp_folder.h"

namespace selvane::smtp {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;

// getline splits only on '\n', so a line from CRLF text keeps its trailing '\r'.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lets the decoded text, which may have CRLF line ends, be compared with kBody, which uses LF.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// What the receiving side made of one message.
struct Received {
  // The exact bytes of the stored .eml file.
  std::string raw;
  // One "MAIL FROM\taddr" or "RCPT TO\taddr" line per envelope command.
  std::vector<std::string> envelope;
  std::vector<std::string> headers;
  // One "content-type\tfilename" line per MIME part, in order.
  std::vector<std::string> structure;
  std::string text;
  // The decoded bytes of each attachment, in order.
  std::vector<std::string> parts;
  // Whatever the parser reported as defects; an empty string is expected.
  std::string defects;
};

class SmtpRealServer : public ::testing::Test {
 protected:
  // The mail folder must exist before the server starts, because the capture handler writes into
  // it.
  static void SetUpTestSuite() {
    received_count_ = 0;
    folder_ = std::make_unique<testing::TempFolder>();
    fs::create_directory(folder_->Path() / "mail");
    server_ = std::make_unique<testing::AiosmtpdServer>(folder_->Path() / "mail");
  }
  static void TearDownTestSuite() {
    // The server goes first, so the process has stopped before its folder is deleted.
    server_.reset();
    folder_.reset();
  }
  // Fails each test at once, showing the server log, if the server never began accepting
  // connections.
  void SetUp() override { ASSERT_TRUE(server_->Ready()) << server_->Log(); }

  // A failed connect returns false without an expectation of its own; callers wrap Send in
  // ASSERT_TRUE. Success also requires a clean Disconnect.
  static bool Send(const CMailMessage& message) {
    CSMTPConnection connection;
    if (!connection.Connect("127.0.0.1", server_->Port())) return false;
    bool sent = connection.SendMessage(message);
    EXPECT_TRUE(sent) << LastError() << " " << connection.GetLastCommandResponse();
    return connection.Disconnect() && sent;
  }

  // Takes the newest received message apart with Python's email package.
  static Received Inspect() {
    ++received_count_;
    fs::path base = folder_->Path() / "mail" / ("message-" + std::to_string(received_count_));
    fs::path out = folder_->Path() / ("parsed-" + std::to_string(received_count_));
    fs::create_directory(out);
    Received r;
    r.raw = ReadWholeFile(base.string() + ".eml");
    r.envelope = Lines(ReadWholeFile(base.string() + ".envelope"));
    // The fixture script must exit with 0; otherwise the files read below may be missing or stale.
    EXPECT_EQ(testing::RunProgram({testing::kSystemPython, (testing::FixturesFolder() / "inspect_message.py").string(),
                                   base.string() + ".eml", out.string()}),
              0);
    r.headers = Lines(ReadWholeFile(out / "headers.txt"));
    r.structure = Lines(ReadWholeFile(out / "structure.txt"));
    r.text = ReadWholeFile(out / "text.bin");
    // Collects parts from 1 up to the first missing number.
    for (int n = 1; fs::exists(out / ("part-" + std::to_string(n) + ".bin")); ++n)
      r.parts.push_back(ReadWholeFile(out / ("part-" + std::to_string(n) + ".bin")));
    r.defects = ReadWholeFile(out / "defects.txt");
    return r;
  }

  static std::unique_ptr<testing::TempFolder> folder_;
  static std::unique_ptr<testing::AiosmtpdServer> server_;
  static int received_count_;
};

std::unique_ptr<testing::TempFolder> SmtpRealServer::folder_;
std::unique_ptr<testing::AiosmtpdServer> SmtpRealServer::server_;
int SmtpRealServer::received_count_ = 0;

// The body exercises dot-stuffing (a lone "." line and a leading ".."), "=" escaping, a trailing
// space, UTF-8, a 200-character line, a tab, and no final line end.
const std::string kBody =
    "Dear Bob,\n"
    ".\n"
    "..two dots, a=b, and a trailing blank \n"
    "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln\n" +
    std::string(200, 'x') + "\n\tindented\n"
    "last line without line end";

TEST_F(SmtpRealServer, AttachmentsAndTextArriveIntact) {
  testing::TempFolder files;
  std::string all_bytes;
  // 1024 bytes: each byte value four times.
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  // Covers every byte value, an empty file, a file over 3 MiB, and exactly 57 bytes, which is one
  // full base64 line.
  const std::vector<std::pair<std::string, std::string>> attachments = {
      {"binary.qrn", all_bytes},
      {"empty.qrn", ""},
      {"large.qrn", testing::RandomBytes(3 * 1024 * 1024 + 1, 42)},
      {"exact57.qrn", testing::RandomBytes(57, 43)},
  };

  CMailMessage message;
  message.SetFrom(CMailAddress("Ann Sender", "ann@x.org"));
  message.AddRecipients("Bob Brown <bob@y.org>; carl@y.org", RecipientKind::kTo);
  message.AddRecipients("Cy Copy <cc@y.org>", RecipientKind::kCc);
  message.AddRecipients("hidden@y.org", RecipientKind::kBcc);
  message.SetSubject("Encrypted files");
  message.SetBody(kBody);
  for (const auto& [name, bytes] : attachments) {
    CMailAttachment attachment;
    ASSERT_TRUE(attachment.Load(files.Write(name, bytes)));
    message.AddAttachment(std::move(attachment));
  }
  ASSERT_TRUE(Send(message));

  Received r = Inspect();
  // The Bcc address is in the envelope, but the check below shows it never reached the message
  // text.
  EXPECT_EQ(r.envelope, (std::vector<std::string>{"MAIL FROM\tann@x.org", "RCPT TO\tbob@y.org", "RCPT TO\tcarl@y.org",
                                                  "RCPT TO\tcc@y.org", "RCPT TO\thidden@y.org"}));
  EXPECT_EQ(r.headers, (std::vector<std::string>{"From\tAnn Sender <ann@x.org>", "To\tBob Brown <bob@y.org>,carl@y.org",
                                                 "Cc\tCy Copy <cc@y.org>", "Subject\tEncrypted files",
                                                 "X-Mailer\tCSMTPConnection v1.3", "MIME-Version\t1.0"}));
  EXPECT_EQ(r.raw.find("hidden@y.org"), std::string::npos);
  EXPECT_EQ(r.structure, (std::vector<std::string>{"multipart/mixed\t", "text/plain\t",
                                                   "application/octet-stream\tbinary.qrn",
                                                   "application/octet-stream\tempty.qrn",
                                                   "application/octet-stream\tlarge.qrn",
                                                   "application/octet-stream\texact57.qrn"}));
  EXPECT_EQ(WithoutCarriageReturns(r.text), kBody);
  ASSERT_EQ(r.parts.size(), attachments.size());
  for (std::size_t i = 0; i < attachments.size(); ++i)
    EXPECT_TRUE(r.parts[i] == attachments[i].second) << attachments[i].first << " differs";
  EXPECT_EQ(r.defects, "");
}

TEST_F(SmtpRealServer, TextOnlyMessageIsOnePlainPart) {
  CMailMessage message;
  message.SetFrom(CMailAddress("", "ann@x.org"));
  message.AddRecipients("bob@y.org", RecipientKind::kTo);
  message.AddRecipients("hidden@y.org", RecipientKind::kBcc);
  message.SetSubject("No files");
  message.SetBody(kBody);
  ASSERT_TRUE(Send(message));

  Received r = Inspect();
  EXPECT_EQ(r.envelope,
            (std::vector<std::string>{"MAIL FROM\tann@x.org", "RCPT TO\tbob@y.org", "RCPT TO\thidden@y.org"}));
  EXPECT_EQ(r.structure, (std::vector<std::string>{"text/plain\t"}));
  EXPECT_EQ(WithoutCarriageReturns(r.text), kBody);
  // A message without attachments carries no boundary at all.
  EXPECT_EQ(r.raw.find("#BOUNDARY#"), std::string::npos);
  EXPECT_EQ(r.raw.find("hidden@y.org"), std::string::npos);
  EXPECT_EQ(r.defects, "");
}

}  // namespace
}  // namespace selvane::smtp
