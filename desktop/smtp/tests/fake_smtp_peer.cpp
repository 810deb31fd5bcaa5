#include "fake_smtp_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace selvane::smtp::testing {

namespace {
// Applies to the wait for a connection and to every wait for data, so a client that goes quiet
// ends the script after 5 s instead of blocking the thread.
constexpr int kPeerReadLimitMs = 5000;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed peer
// into an error return instead of SIGPIPE. On false, some prefix may already have been sent. An
// empty string sends nothing and returns true.
bool PeerSession::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// Appends one recv of at most 64 KiB. Returns false on a timeout, a poll error, a peer that closed
// (recv returns 0) or a session that is already closed.
bool PeerSession::Fill() {
  if (fd_ < 0) return false;
  pollfd entry{fd_, POLLIN, 0};
  if (::poll(&entry, 1, kPeerReadLimitMs) <= 0) return false;
  char chunk[65536];
  ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(got));
  // The transcript also keeps bytes that ReadUntil later consumes or Skip drops.
  transcript_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// On success, returns the prefix through the terminator and removes it from the buffer. On
// failure, the bytes that did arrive stay buffered.
bool PeerSession::ReadUntil(const std::string& terminator, std::string* text) {
  std::size_t searched = 0;
  while (true) {
    std::size_t at = buffer_.find(terminator, searched);
    if (at != std::string::npos) {
      if (text) *text = buffer_.substr(0, at + terminator.size());
      buffer_.erase(0, at + terminator.size());
      return true;
    }
    // Rescans the last size−1 bytes so a terminator split across two chunks is still found. For
    // example, with "\r\n.\r\n" (5 bytes) and a 100-byte buffer, the next search starts at 96.
    searched = buffer_.size() >= terminator.size() ? buffer_.size() - terminator.size() + 1 : 0;
    if (!Fill()) return false;
  }
}

// A line that was received always ends in CRLF and so is never empty; an empty result therefore
// only means that no complete line came.
std::string PeerSession::ReadLine() {
  std::string line;
  return ReadUntil("\r\n", &line) ? line : std::string();
}

// Keeps reading until `count` bytes are buffered or a read fails, then drops whatever it has, up
// to `count`.
void PeerSession::Skip(std::size_t count) {
  while (buffer_.size() < count && Fill()) {
  }
  buffer_.erase(0, std::min(count, buffer_.size()));
}

void PeerSession::LimitReceiveBuffer(int bytes) {
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void PeerSession::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The port is left at zero so bind takes a free port, and getsockname reads that port back. A
// backlog of 1 is enough because only one connection is accepted.
FakeSmtpPeer::FakeSmtpPeer(Script script) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 1) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on loopback");
  port_ = ntohs(address.sin_port);
  // If nobody connects within the limit, the thread ends and the transcript stays empty.
  thread_ = std::thread([this, script = std::move(script)] {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, kPeerReadLimitMs) <= 0) return;
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    PeerSession session(fd);
    script(session);
    session.Close();
    std::lock_guard lock(mutex_);
    transcript_ = session.Transcript();
  });
}

// Joins before closing the listener, so the thread never polls a descriptor that has already been
// closed.
FakeSmtpPeer::~FakeSmtpPeer() {
  Join();
  if (listener_ >= 0) ::close(listener_);
}

void FakeSmtpPeer::Join() {
  if (thread_.joinable()) thread_.join();
}

std::string FakeSmtpPeer::Transcript() {
  Join();
  std::lock_guard lock(mutex_);
  return transcript_;
}

// Binds without listening, so until the port is taken again, a connection to it is refused.
unsigned short UnusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot bind on loopback");
  ::close(fd);
  return ntohs(address.sin_port);
}

void ServeDialogue(PeerSession& session, const std::map<std::string, std::string>& overrides) {
  // Returns the text it sent, so the DATA branch can see whether an override replaced the 354.
  auto reply = [&](const std::string& verb, const std::string& normal) {
    auto found = overrides.find(verb);
    std::string text = found == overrides.end() ? normal : found->second;
    session.Send(text);
    return text;
  };
  reply("GREETING", "220 fake.test ready\r\n");
  while (true) {
    std::string line = session.ReadLine();
    // An empty line means the client closed or stayed quiet past the read limit.
    if (line.empty()) return;
    // The verb is the first four bytes, so "MAIL FROM:<…>" matches "MAIL". The match is
    // case-sensitive.
    std::string verb = line.substr(0, 4);
    if (verb == "HELO") {
      reply("HELO", "250 fake.test\r\n");
    } else if (verb == "MAIL") {
      reply("MAIL", "250 sender ok\r\n");
    } else if (verb == "RCPT") {
      reply("RCPT", "250 recipient ok\r\n");
    } else if (verb == "DATA") {
      // rfind with position 0 tests for the prefix "354"; any other reply keeps the loop reading
      // commands.
      if (reply("DATA", "354 go ahead\r\n").rfind("354", 0) != 0) continue;
      // The message is consumed unparsed; it appears only in the transcript.
      if (!session.ReadUntil("\r\n.\r\n", nullptr)) return;
      reply(".", "250 queued\r\n");
    } else if (verb == "QUIT") {
      reply("QUIT", "221 bye\r\n");
      return;
    } else {
      session.Send("500 unknown\r\n");
    }
  }
}

}  // namespace selvane::smtp::testing
