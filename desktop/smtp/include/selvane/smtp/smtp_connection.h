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
  // Longest wait for reply data, and for send progress, in milliseconds.
  void SetTimeout(int milliseconds) { timeout_ms_ = milliseconds; }
  int GetTimeout() const { return timeout_ms_; }

 private:
  bool OpenSocket(const std::string& host, unsigned short port);
  bool Command(std::string_view text, int expected);
  bool FailReply(const std::string& text, int error);

  CMailSocket socket_;
  bool connected_ = false;
  std::string last_reply_;
  int last_code_ = 0;
  int timeout_ms_ = kDefaultTimeoutMs;
  std::string unread_;  // bytes received after the end of the last reply
};

}  // namespace selvane::smtp
