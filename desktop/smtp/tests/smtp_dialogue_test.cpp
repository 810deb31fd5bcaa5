/*
 * Tests CSMTPConnection against scripted FakeSmtpPeer servers. They check the exact commands of a
 * successful send, how replies are put together when they are split across lines or over time, the
 * error value for each kind of refusal, timeout, reset or overlong reply, and that a stalled or
 * dropped DATA phase ends within a bounded time. Each test creates the peer, connects to its port,
 * and reads the transcript only after the client is finished. Transcript() joins the server
 * thread, so a script ends either by reading until the client closes or at the peer's 5-second
 * read limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fake_smtp_peer.h"
#include "selvane/smtp/error_values.h"
#include "selvane/smtp/smtp_connection.h"
#include "selvane/smtp/smtp_reply.h"
#include "temp_folder.h"

namespace selvane::smtp {
namespace {

using testing::FakeSmtpPeer;
using testing::PeerSession;
using testing::ServeDialogue;
using Clock = std::chrono::steady_clock;

// A short client timeout keeps the failure cases fast; the timing bounds below are built from it.
constexpr int kTestTimeoutMs = 1000;
// Room for scheduling on a busy machine; a hang would take far longer.
constexpr auto kSlack = std::chrono::milliseconds(1000);

std::string LocalHostName() {
  // A zeroed 101-byte buffer with only 100 bytes passed keeps the name NUL-terminated even if it
  // is cut short.
  char name[101] = {};
  ::gethostname(name, 100);
  return name;
}

// For example, "HELO h\r\nDATA\r\nx\r\n.\r\nQUIT\r\n" gives {"HELO h", "DATA", "<message>",
// "QUIT"}. A tail without a line end is dropped.
std::vector<std::string> CommandLines(const std::string& transcript) {
  // The command lines outside DATA; the message itself is left out.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < transcript.size()) {
    std::size_t end = transcript.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(transcript.substr(at, end - at));
    at = end + 2;
    if (lines.back() == "DATA") {
      std::size_t data_end = transcript.find("\r\n.\r\n", at);
      if (data_end == std::string::npos) break;
      lines.push_back("<message>");
      // Skips the 5 bytes of CRLF.CRLF.
      at = data_end + 5;
    }
  }
  return lines;
}

// Two To recipients, one Cc and one Bcc give four RCPT commands. The lone "." line checks
// dot-stuffing.
CMailMessage SampleMessage() {
  CMailMessage message;
  message.SetFrom(CMailAddress("Ann Sender", "ann@x.org"));
  message.AddRecipients("Bob <bob@y.org>; carl@y.org", RecipientKind::kTo);
  message.AddRecipients("cc@y.org", RecipientKind::kCc);
  message.AddRecipients("bcc@y.org", RecipientKind::kBcc);
  message.SetSubject("Report");
  message.SetBody("Line one\n.\nLine three");
  return message;
}

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST(SmtpDialogue, WellBehavedServerGetsTheFullDialogue) {
  // Multi-line replies and replies cut into pieces, one piece arriving later
  // than the whole time-out after the first (received data restarts it).
  FakeSmtpPeer peer([](PeerSession& s) {
    // The greeting is spread over three lines and arrives in two sends.
    s.Send("220-fake.test first greeting line\r\n220-second\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.Send("220 last\r\n");
    s.ReadLine();  // HELO
    s.Send("2");
    // Each gap is shorter than the 1000 ms timeout, but together they exceed it, so the client
    // passes only if every piece restarts its timer. The CR and LF arrive in separate sends.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    s.Send("50 hel");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    s.Send("lo\r");
    s.Send("\n");
    s.ReadLine();  // MAIL FROM
    s.Send("250-sender\r\n250-is\r\n250 fine\r\n");
    // The greeting is already sent, so the empty override sends nothing and the canned dialogue
    // answers from RCPT onward.
    ServeDialogue(s, {{"GREETING", ""}});
  });
  CMailMessage message = SampleMessage();
  {
    CSMTPConnection connection;
    connection.SetTimeout(kTestTimeoutMs);
    ASSERT_TRUE(connection.Connect("127.0.0.1", peer.Port())) << LastError();
    ASSERT_TRUE(connection.SendMessage(message)) << LastError() << " " << connection.GetLastCommandResponse();
    EXPECT_TRUE(connection.Disconnect());
    EXPECT_FALSE(connection.IsConnected());
  }
  std::string transcript = peer.Transcript();
  EXPECT_EQ(CommandLines(transcript),
            (std::vector<std::string>{"HELO " + LocalHostName(), "MAIL FROM:<ann@x.org>", "RCPT TO:<bob@y.org>",
                                      "RCPT TO:<carl@y.org>", "RCPT TO:<cc@y.org>", "RCPT TO:<bcc@y.org>", "DATA",
                                      "<message>", "QUIT"}));
  // Adding 6 skips "DATA\r\n". data_end leaves out the final CRLF.CRLF.
  std::size_t data_start = transcript.find("DATA\r\n") + 6;
  std::size_t data_end = transcript.find("\r\n.\r\n", data_start);
  std::string data = transcript.substr(data_start, data_end - data_start);
  EXPECT_EQ(data.rfind("From: Ann Sender <ann@x.org>\r\nTo: Bob <bob@y.org>,carl@y.org\r\nCc: cc@y.org\r\n", 0), 0u)
      << data;
  EXPECT_EQ(data.find("bcc@y.org"), std::string::npos);
  EXPECT_EQ(data.find("#BOUNDARY#"), std::string::npos);
  // After the header's blank line, the body is stored dot-stuffed and ends in the "=" soft break.
  EXPECT_EQ(data.substr(data.find("\r\n\r\n") + 4), "Line one\r\n..\r\nLine three=");
}

TEST(SmtpDialogue, AttachmentsFollowTheBodyInOrder) {
  testing::TempFolder folder;
  FakeSmtpPeer peer([](PeerSession& s) { ServeDialogue(s); });
  CMailMessage message = SampleMessage();
  for (const char* name : {"one.qrn", "two.qrn"}) {
    CMailAttachment attachment;
    ASSERT_TRUE(attachment.Load(folder.Write(name, name)));
    message.AddAttachment(std::move(attachment));
  }
  {
    CSMTPConnection connection;
    connection.SetTimeout(kTestTimeoutMs);
    // Using "localhost" also exercises name resolution.
    ASSERT_TRUE(connection.Connect("localhost", peer.Port())) << LastError();
    ASSERT_TRUE(connection.SendMessage(message)) << LastError();
  }  // the destructor says QUIT
  std::string transcript = peer.Transcript();
  std::size_t header_end = transcript.find("\r\n\r\n", transcript.find("DATA\r\n"));
  // The ASCII body is declared us-ascii. Each attachment file holds its own name, so each part
  // carries one short base64 line. The closing boundary comes before CRLF.CRLF.
  EXPECT_EQ(transcript.substr(header_end + 4),
            "\r\n--#BOUNDARY#\r\nContent-Type: text/plain; charset=us-ascii\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
            "Line one\r\n..\r\nLine three="
            "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=one.qrn\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=one.qrn\r\n\r\n"
            "b25lLnFybg==\r\n"
            "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=two.qrn\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=two.qrn\r\n\r\n"
            "dHdvLnFybg==\r\n"
            "\r\n--#BOUNDARY#--"
            "\r\n.\r\n"
            "QUIT\r\n");
}

TEST(SmtpDialogue, RefusedRecipientStopsBeforeData) {
  // The first RCPT is refused. The client sends no further RCPT and no DATA, and keeps the reply
  // without its CRLF.
  FakeSmtpPeer peer([](PeerSession& s) { ServeDialogue(s, {{"RCPT", "550 no such user\r\n"}}); });
  CSMTPConnection connection;
  connection.SetTimeout(kTestTimeoutMs);
  ASSERT_TRUE(connection.Connect("127.0.0.1", peer.Port()));
  EXPECT_FALSE(connection.SendMessage(SampleMessage()));
  EXPECT_EQ(LastError(), kErrorCommandRefused);
  EXPECT_EQ(connection.GetLastCommandResponse(), "550 no such user");
  EXPECT_TRUE(connection.Disconnect());
  EXPECT_EQ(CommandLines(peer.Transcript()),
            (std::vector<std::string>{"HELO " + LocalHostName(), "MAIL FROM:<ann@x.org>", "RCPT TO:<bob@y.org>",
                                      "QUIT"}));
}

TEST(SmtpDialogue, LineBreaksInAddressesCannotAddCommands) {
  // Each CR/LF run in an address becomes one space inside the angle brackets, so every command
  // stays on a single line. Refusing RCPT ends the send there.
  FakeSmtpPeer peer([](PeerSession& s) { ServeDialogue(s, {{"MAIL", "250 ok\r\n"}, {"RCPT", "550 no\r\n"}}); });
  CMailMessage message;
  message.SetFrom(CMailAddress("", "ann@x.org>\r\nRCPT TO:<evil@z.org"));
  message.AddRecipient(CMailAddress("", "bob@y.org>\r\nDATA"), RecipientKind::kTo);
  CSMTPConnection connection;
  connection.SetTimeout(kTestTimeoutMs);
  ASSERT_TRUE(connection.Connect("127.0.0.1", peer.Port()));
  EXPECT_FALSE(connection.SendMessage(message));
  connection.Disconnect();
  EXPECT_EQ(CommandLines(peer.Transcript()),
            (std::vector<std::string>{"HELO " + LocalHostName(), "MAIL FROM:<ann@x.org> RCPT TO:<evil@z.org>",
                                      "RCPT TO:<bob@y.org> DATA>", "QUIT"}));
}

struct ConnectFailure {
  const char* name;
  FakeSmtpPeer::Script script;
  int error;
  // The minimum time the failed Connect must take; zero where the failure comes from a reply, not
  // a wait.
  std::chrono::milliseconds at_least;
};

TEST(SmtpDialogue, ConnectFailsWithTheCauseAndWithoutHanging) {
  // Two cases time out (no greeting, and a greeting without a line end), two get a refusing reply
  // code, one is reset right after accept, and one sends without end until the length limit stops
  // the client. That last script stops once send fails after the client closes.
  const ConnectFailure cases[] = {
      {"silent server", [](PeerSession& s) { s.ReadLine(); }, kErrorTimedOut,
       std::chrono::milliseconds(kTestTimeoutMs)},
      {"greeting without line end", [](PeerSession& s) { s.Send("220 almost"), s.ReadLine(); }, kErrorTimedOut,
       std::chrono::milliseconds(kTestTimeoutMs)},
      {"refusing greeting", [](PeerSession& s) { ServeDialogue(s, {{"GREETING", "554 go away\r\n"}}); },
       kErrorWrongReplyCode, std::chrono::milliseconds(0)},
      {"HELO refused", [](PeerSession& s) { ServeDialogue(s, {{"HELO", "501 who are you\r\n"}}); },
       kErrorWrongReplyCode, std::chrono::milliseconds(0)},
      {"closed after accept", [](PeerSession& s) { s.Close(); }, kErrorConnectionReset,
       std::chrono::milliseconds(0)},
      {"endless reply without line end",
       [](PeerSession& s) {
         std::string chunk(4096, 'A');
         while (s.Send(chunk)) {
         }
       },
       kErrorReplyTooLong, std::chrono::milliseconds(0)},
  };
  for (const ConnectFailure& c : cases) {
    FakeSmtpPeer peer(c.script);
    CSMTPConnection connection;
    connection.SetTimeout(kTestTimeoutMs);
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(connection.Connect("127.0.0.1", peer.Port())) << c.name;
    EXPECT_EQ(LastError(), c.error) << c.name;
    EXPECT_FALSE(connection.IsConnected()) << c.name;
    EXPECT_GE(Since(start), c.at_least) << c.name;
    // The upper bound shows that no case hangs past the timeout.
    EXPECT_LE(Since(start), std::chrono::milliseconds(kTestTimeoutMs) + kSlack) << c.name;
    // Even after an endless reply, the stored response stays within the parser's limit.
    EXPECT_LE(connection.GetLastCommandResponse().size(), SmtpReplyParser::kDefaultLimit) << c.name;
  }
}

TEST(SmtpDialogue, UnreachableHosts) {
  // Nothing listens on this port, so the connection is refused. The ".invalid" top-level domain is
  // reserved and never resolves.
  unsigned short closed_port = testing::UnusedLoopbackPort();
  CSMTPConnection connection;
  EXPECT_FALSE(connection.Connect("127.0.0.1", closed_port));
  EXPECT_EQ(LastError(), kErrorConnectionRefused);
  EXPECT_FALSE(connection.Connect("no-such-host.invalid", 25));
  EXPECT_EQ(LastError(), kErrorHostNotFound);
  EXPECT_FALSE(connection.IsConnected());
}

// Answers the commands of SampleMessage up to DATA, then runs `then`.
FakeSmtpPeer::Script AcceptUntilData(std::function<void(PeerSession&)> then) {
  // Seven replies cover HELO, MAIL, the four RCPTs and DATA. The script stops early if the client
  // closes.
  return [then](PeerSession& s) {
    s.Send("220 ready\r\n");
    for (const char* reply : {"250 hi\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n",
                              "354 go\r\n"}) {
      if (s.ReadLine().empty()) return;
      s.Send(reply);
    }
    then(s);
  };
}

TEST(SmtpDialogue, BrokenDataPhaseFailsPromptly) {
  using ClientDone = std::shared_future<void>;
  struct Case {
    const char* name;
    std::function<void(PeerSession&, ClientDone)> after_354;
    std::vector<int> errors;
    std::chrono::milliseconds limit;
  };
  const Case cases[] = {
      // Whether the reset reaches a send or the final reply read depends on
      // timing; either way the message is refused at once.
      {"dropped after a few kilobytes",
       [](PeerSession& s, ClientDone) {
         // Takes about 8 KiB of the message, then closes while the client is still sending.
         s.Skip(8192);
         s.Close();
       },
       {kErrorConnectionReset, kErrorCommandRefused}, std::chrono::milliseconds(kTestTimeoutMs) + kSlack},
      // The kernel's send buffer keeps taking data for a while after the peer
      // stops reading; the limit counts from the last progress.
      {"stops reading",
       [](PeerSession& s, ClientDone client_done) {
         // A smaller receive buffer and no further reads stall the client's sends. The script
         // waits until SendMessage has returned, up to 10 s.
         s.LimitReceiveBuffer(4096);
         client_done.wait_for(std::chrono::seconds(10));
       },
       {kErrorTimedOut}, std::chrono::milliseconds(3 * kTestTimeoutMs) + kSlack},
  };
  testing::TempFolder folder;
  // 8 MiB, far more than socket buffers hold, so the send cannot finish before the peer's behavior
  // takes effect.
  std::string attachment_path = folder.Write("big.bin", testing::RandomBytes(8 << 20, 5));
  for (const Case& c : cases) {
    std::promise<void> client_done;
    FakeSmtpPeer peer(AcceptUntilData(
        [&c, done = client_done.get_future().share()](PeerSession& s) { c.after_354(s, done); }));
    CMailMessage message = SampleMessage();
    CMailAttachment attachment;
    ASSERT_TRUE(attachment.Load(attachment_path));
    message.AddAttachment(std::move(attachment));

    CSMTPConnection connection;
    connection.SetTimeout(kTestTimeoutMs);
    // The stall limit, set separately from the reply timeout, bounds how long a blocked send may
    // make no progress.
    connection.SetSendStallLimit(kTestTimeoutMs);
    ASSERT_TRUE(connection.Connect("127.0.0.1", peer.Port())) << c.name;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(connection.SendMessage(message)) << c.name;
    // Releases the "stops reading" script, so the peer's thread ends and the join in its
    // destructor returns promptly.
    client_done.set_value();
    EXPECT_THAT(c.errors, ::testing::Contains(LastError())) << c.name;
    EXPECT_LE(Since(start), c.limit) << c.name;
  }
}

}  // namespace
}  // namespace selvane::smtp
