#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <string_view>

namespace selvane::smtp {

// A TCP stream socket; failures leave a value in LastError().
class CMailSocket {
 public:
  CMailSocket() = default;
  ~CMailSocket() { Close(); }
  CMailSocket(const CMailSocket&) = delete;
  CMailSocket& operator=(const CMailSocket&) = delete;

  bool Create(int family = AF_INET);
  bool Connect(const sockaddr* address, socklen_t length);
  // Sends every byte; gives up (error 10060) when no byte could be sent for
  // the send time-out, so a peer that stopped reading cannot hang the caller.
  bool Send(std::string_view data);
  void SetSendTimeout(int milliseconds);
  // Bytes received, 0 when the peer closed, -1 on error.
  long Receive(char* buffer, std::size_t size);
  // 1 when data (or the peer's close) can be read, 0 when nothing arrived
  // within `wait_ms` (0: do not wait), -1 when the check failed.
  int WaitReadable(int wait_ms);
  bool IsReadable() { return WaitReadable(0) == 1; }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  int send_timeout_ms_ = 0;
};

}  // namespace selvane::smtp
