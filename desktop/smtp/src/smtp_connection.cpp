/*
 * Runs the SMTP dialogue over a CMailSocket. Connect resolves the host, tries each resolved
 * address, then expects a 220 greeting and a 250 reply to HELO. SendMessage sends MAIL FROM, RCPT
 * TO for each To, Cc and Bcc address, and DATA, then the message parts, then the end-of-data
 * marker. ReadReply assembles each reply with SmtpReplyParser under a time-out that counts from
 * the last data received. It keeps any bytes read past the end of a reply in unread_ for the next
 * reply, and records the reply's text and code.
 */
#include "selvane/smtp/smtp_connection.h"

#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "selvane/smtp/error_values.h"
#include "selvane/smtp/header_text.h"
#include "selvane/smtp/smtp_reply.h"

namespace selvane::smtp {

namespace {

using Clock = std::chrono::steady_clock;

// A reply read looks at the time-out at least this often; data that arrives
// ends the wait at once.
constexpr int kPollStepMs = 250;

// The name is limited to 100 characters, and the last byte is set to NUL explicitly because a
// truncated name may lack one. The name is flattened onto one line, and "localhost" is used when
// it is empty or unavailable.
std::string LocalHostName() {
  char name[101] = {};
  if (::gethostname(name, 100) != 0) return "localhost";
  name[100] = '\0';
  std::string text = StripLineBreaks(name);
  return text.empty() ? "localhost" : text;
}

}  // namespace

// A connection that is still open gets a QUIT before the socket closes.
CSMTPConnection::~CSMTPConnection() {
  if (connected_) Disconnect();
  socket_.Close();
}

bool CSMTPConnection::OpenSocket(const std::string& host, unsigned short port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
    SetLastError(kErrorHostNotFound);
    return false;
  }
  // A name can resolve to IPv6 and IPv4 addresses; the server may listen on
  // only one of them, so each is tried in the order given.
  bool connected = false;
  for (addrinfo* entry = found; entry != nullptr && !connected; entry = entry->ai_next) {
    // The send time-out is set on each attempt, before a socket is created for that address.
    socket_.SetSendTimeout(send_stall_ms_);
    connected = socket_.Create(entry->ai_family) && socket_.Connect(entry->ai_addr, entry->ai_addrlen);
    // A socket that failed to connect is closed before the next address is tried.
    if (!connected) socket_.Close();
  }
  ::freeaddrinfo(found);
  return connected;
}

bool CSMTPConnection::Connect(const std::string& host, unsigned short port) {
  // Bytes left over from an earlier connection must not be read as this server's replies.
  unread_.clear();
  if (!OpenSocket(host, port)) return false;
  connected_ = true;

  bool greeted = ReadReply(220);
  bool helo_accepted = greeted && socket_.Send("HELO " + LocalHostName() + "\r\n") && ReadReply(250);
  if (helo_accepted) return true;

  // The caller learns why the dialogue failed, not how the QUIT went. A
  // server that let the time-out pass is not asked again: it would only
  // double the wait.
  int cause = LastError();
  if (cause == kErrorTimedOut) {
    connected_ = false;
    socket_.Close();
  } else {
    Disconnect();
  }
  // The cause is restored because the QUIT exchange in Disconnect may overwrite the last error.
  SetLastError(cause);
  return false;
}

// The reply text is kept, even when incomplete, so the caller can see what the server sent.
bool CSMTPConnection::FailReply(const std::string& text, int error) {
  last_reply_ = text;
  SetLastError(error);
  return false;
}

bool CSMTPConnection::ReadReply(int expected) {
  SmtpReplyParser reply;
  // Bytes already received after the previous reply are used first, and only what the parser took
  // is removed from unread_.
  std::size_t taken = reply.Feed(unread_);
  unread_.erase(0, taken);

  char buffer[4096];
  Clock::time_point last_data = Clock::now();
  while (reply.GetStatus() == SmtpReplyParser::Status::kIncomplete) {
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_data).count();
    if (waited > timeout_ms_) return FailReply(reply.Text(), kErrorTimedOut);
    // Each wait lasts at most 250 ms and at most 1 ms past the time-out. With a 1000 ms time-out
    // and 900 ms already waited, the wait is 101 ms.
    int step = static_cast<int>(std::min<long long>(kPollStepMs, timeout_ms_ - waited + 1));
    int ready = socket_.WaitReadable(step);
    if (ready < 0) return FailReply(reply.Text(), LastError());
    if (ready == 0) continue;
    long got = socket_.Receive(buffer, sizeof buffer);
    if (got < 0) return FailReply(reply.Text(), LastError());
    if (got == 0) return FailReply(reply.Text(), kErrorConnectionReset);
    last_data = Clock::now();
    std::string_view received(buffer, static_cast<std::size_t>(got));
    taken = reply.Feed(received);
    // Bytes after the reply's last line belong to the next reply.
    unread_.append(received.substr(taken));
  }
  if (reply.GetStatus() == SmtpReplyParser::Status::kTooLong) {
    // After an oversized reply, the stream position is unknown, so the leftover bytes are dropped.
    unread_.clear();
    return FailReply(reply.Text(), kErrorReplyTooLong);
  }

  last_code_ = reply.Code();
  if (last_code_ == expected) return true;
  return FailReply(reply.Text(), kErrorWrongReplyCode);
}

// On any failure, the last error becomes kErrorCommandRefused, replacing the specific cause;
// last_reply_ still holds the reply text.
bool CSMTPConnection::Command(std::string_view text, int expected) {
  if (socket_.Send(text) && ReadReply(expected)) return true;
  SetLastError(kErrorCommandRefused);
  return false;
}

bool CSMTPConnection::SendMessage(const CMailMessage& message) {
  if (!Command("MAIL FROM:<" + StripLineBreaks(message.From().EmailAddress()) + ">\r\n", 250)) return false;
  // All three lists get a RCPT command, including Bcc, which is absent from the header.
  for (RecipientKind kind : {RecipientKind::kTo, RecipientKind::kCc, RecipientKind::kBcc}) {
    for (const CMailAddress& recipient : message.Recipients(kind)) {
      if (!Command("RCPT TO:<" + StripLineBreaks(recipient.EmailAddress()) + ">\r\n", 250)) return false;
    }
  }
  if (!Command("DATA\r\n", 354)) return false;

  bool multipart = !message.Attachments().empty();
  // The order is: header, text part header only when there are attachments, the encoded body, each
  // attachment's part header and base64 text, the closing boundary, and finally the end-of-data
  // marker.
  if (!socket_.Send(message.GetHeader())) return false;
  if (multipart && !socket_.Send(message.TextPartHeader())) return false;
  if (!socket_.Send(message.Body())) return false;
  for (const CMailAttachment& attachment : message.Attachments()) {
    if (!socket_.Send(CMailMessage::AttachmentPartHeader(attachment))) return false;
    if (!socket_.Send(attachment.EncodedData())) return false;
  }
  if (multipart && !socket_.Send(CMailMessage::kClosingBoundary)) return false;
  // The body ends in a soft-break "=", so this CRLF ends its last line without adding a line to
  // the decoded text.
  return Command("\r\n.\r\n", 250);
}

// Returns true only when QUIT received a 221. The socket is closed and unread_ is cleared in every
// case.
bool CSMTPConnection::Disconnect() {
  bool answered = false;
  if (connected_) {
    socket_.Send("QUIT\r\n");
    answered = ReadReply(221);
    if (!answered) SetLastError(kErrorCommandRefused);
    connected_ = false;
  }
  socket_.Close();
  unread_.clear();
  return answered;
}

}  // namespace selvane::smtp
