#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace selvane::smtp::testing {

// One accepted connection, seen from the server's side. Reads give up after
// a few seconds so a misbehaving client cannot hang the test.
class PeerSession {
 public:
  explicit PeerSession(int fd) : fd_(fd) {}
  bool Send(const std::string& bytes);
  // A line with its CRLF; empty when the client closed or went quiet.
  std::string ReadLine();
  // Everything up to and including `terminator`; false if it never came.
  bool ReadUntil(const std::string& terminator, std::string* text);
  // Reads and drops up to `count` bytes.
  void Skip(std::size_t count);
  void Close();
  // Keeps the kernel from taking in more than about `bytes` unread bytes.
  void LimitReceiveBuffer(int bytes);
  // Everything the client sent so far.
  const std::string& Transcript() const { return transcript_; }

 private:
  bool Fill();
  int fd_;
  std::string buffer_;
  std::string transcript_;
};

// A TCP server on 127.0.0.1 that runs `script` for the first connection on
// its own thread. The transcript is available after Join().
class FakeSmtpPeer {
 public:
  using Script = std::function<void(PeerSession&)>;
  explicit FakeSmtpPeer(Script script);
  ~FakeSmtpPeer();
  unsigned short Port() const { return port_; }
  void Join();
  std::string Transcript();

 private:
  int listener_ = -1;
  unsigned short port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string transcript_;
};

// Answers a well-behaved dialogue: 220 greeting, then 250/354/250/221 as the
// commands come. A verb in `overrides` ("HELO", "MAIL", "RCPT", "DATA",
// "QUIT", "." for the end of data) gets that reply instead; a reply other than
// 354 to DATA stays in command mode.
// A loopback port that was free a moment ago and has no listener.
unsigned short UnusedLoopbackPort();

void ServeDialogue(PeerSession& session, const std::map<std::string, std::string>& overrides = {});

}  // namespace selvane::smtp::testing
