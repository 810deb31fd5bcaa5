#pragma once

#include <string>
#include <string_view>

#include "selvane/smtp/mail_message.h"
#include "selvane/smtp/mail_socket.h"

namespace selvane::smtp {

// One SMTP dialogue: Connect, SendMessage, Disconnect. Failures return false
// and leave a value in LastError() (see error_values.h).
class CSMTPConnection {
 public:
  static constexpr int kDefaultTimeoutMs = 2000;
  // Sending a large message may pause while the network catches up, so a
  // send gives up only after a much longer stall than a reply read.
  static constexpr int kDefaultSendStallMs = 30000;
  // The relay when the user has set none: the local mail transfer agent.
  static constexpr char kDefaultRelayHost[] = "localhost";
  static constexpr unsigned short kDefaultRelayPort = 25;

  CSMTPConnection() = default;
  ~CSMTPConnection();
  CSMTPConnection(const CSMTPConnection&) = delete;
  CSMTPConnection& operator=(const CSMTPConnection&) = delete;

  // `host` is an IPv4 or IPv6 address or a host name; every address the name
  // resolves to is tried in turn.
  bool Connect(const std::string& host, unsigned short port);
  bool SendMessage(const CMailMessage& message);
  bool Disconnect();
  // Reads one (possibly multi-line) reply; true when its code is `expected`.
  bool ReadReply(int expected);

  bool IsConnected() const { return connected_; }
  // The text of the last reply that failed.
  const std::string& GetLastCommandResponse() const { return last_reply_; }
  int GetLastCommandResponseCode() const { return last_code_; }
  // Longest wait for reply data, in milliseconds.
  void SetTimeout(int milliseconds) { timeout_ms_ = milliseconds; }
  int GetTimeout() const { return timeout_ms_; }
  // Longest time a send may make no progress, in milliseconds; takes effect
  // at the next Connect.
  void SetSendStallLimit(int milliseconds) { send_stall_ms_ = milliseconds; }

 private:
  bool OpenSocket(const std::string& host, unsigned short port);
  bool Command(std::string_view text, int expected);
  bool FailReply(const std::string& text, int error);

  CMailSocket socket_;
  bool connected_ = false;
  std::string last_reply_;
  int last_code_ = 0;
  int timeout_ms_ = kDefaultTimeoutMs;
  int send_stall_ms_ = kDefaultSendStallMs;
  std::string unread_;  // bytes received after the end of the last reply
};

}  // namespace selvane::smtp
