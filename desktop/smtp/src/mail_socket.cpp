/*
 * Wraps a stream socket descriptor with retries on EINTR, a send path that does not block
 * indefinitely on its own, and readiness polling. Failures set the module's last error through
 * SocketErrorValue. Create must come before Connect. Close resets fd_ to -1, which makes Close
 * safe to call again.
 */
#include "selvane/smtp/mail_socket.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "selvane/smtp/error_values.h"

namespace selvane::smtp {

// Any descriptor already open is closed first, so calling Create again does not leak a socket.
bool CMailSocket::Create(int family) {
  Close();
  fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    SetLastError(SocketErrorValue(errno));
    return false;
  }
  return true;
}

bool CMailSocket::Connect(const sockaddr* address, socklen_t length) {
  // A connect interrupted by a signal is retried.
  while (::connect(fd_, address, length) != 0) {
    if (errno == EINTR) continue;
    SetLastError(SocketErrorValue(errno));
    return false;
  }
  return true;
}

void CMailSocket::SetSendTimeout(int milliseconds) { send_timeout_ms_ = milliseconds; }

// Each send is non-blocking. When the socket is full, poll waits for it to become writable. The
// time-out counts from the last byte sent, not from the start, so a slow but steady transfer never
// times out.
bool CMailSocket::Send(std::string_view data) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_progress = Clock::now();
  while (!data.empty()) {
    // MSG_NOSIGNAL: a peer that went away is an error result, not SIGPIPE.
    ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      data.remove_prefix(static_cast<std::size_t>(sent));
      last_progress = Clock::now();
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      SetLastError(SocketErrorValue(errno));
      return false;
    }
    // When no send time-out is set, wait_ms stays -1, and poll waits without a limit.
    int wait_ms = -1;
    if (send_timeout_ms_ > 0) {
      auto stalled = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress).count();
      if (stalled >= send_timeout_ms_) {
        SetLastError(kErrorTimedOut);
        return false;
      }
      // For example, with a 5000 ms time-out and 1200 ms without progress, poll waits at most 3800
      // ms.
      wait_ms = static_cast<int>(send_timeout_ms_ - stalled);
    }
    pollfd entry{fd_, POLLOUT, 0};
    // When poll times out it returns 0, and the loop then sends again. If that still fails, the
    // stall check above ends the call.
    if (::poll(&entry, 1, wait_ms) < 0 && errno != EINTR) {
      SetLastError(SocketErrorValue(errno));
      return false;
    }
  }
  return true;
}

long CMailSocket::Receive(char* buffer, std::size_t size) {
  while (true) {
    ssize_t got = ::recv(fd_, buffer, size, 0);
    // A result of 0 means the peer closed the connection, and it is returned as 0 rather than as
    // an error.
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    SetLastError(SocketErrorValue(errno));
    return -1;
  }
}

// Returns 1 when the socket is readable, 0 when the wait ran out, and -1 on error.
int CMailSocket::WaitReadable(int wait_ms) {
  pollfd entry{fd_, POLLIN, 0};
  while (true) {
    int ready = ::poll(&entry, 1, wait_ms);
    if (ready >= 0) return ready > 0 ? 1 : 0;
    if (errno == EINTR) continue;
    SetLastError(SocketErrorValue(errno));
    return -1;
  }
}

void CMailSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace selvane::smtp
