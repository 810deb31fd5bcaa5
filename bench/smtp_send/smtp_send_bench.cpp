// Sends a message with a 50 MB attachment through the SMTP client to a
// loopback server, and compares that with the server's plain receipt of the
// same message bytes written into a socket from a file (as `cat` would).
// The client's time includes reading and encoding the attachment.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "selvane/smtp/smtp_connection.h"

namespace fs = std::filesystem;
using namespace selvane::smtp;
using Clock = std::chrono::steady_clock;

namespace {

// The generator fills 8-byte words, so this size must stay a multiple of 8 for the file to be
// written from the vector exactly.
constexpr std::size_t kAttachmentSize = 50u * 1024 * 1024;
// Each round times one client send and one plain send; the median of the five rounds is reported.
constexpr int kRounds = 5;
// Buffer size for receiving on the server and for reading the message file in the plain send.
constexpr std::size_t kChunk = 256 * 1024;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_smtp_send: %s\n", what.c_str());
  std::exit(1);
}

// Loops because send may accept only part of the buffer. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE. Returns false on the first error or zero-byte send.
bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Looks for the end-of-data mark across chunk borders.
class EndOfDataScanner {
 public:
  // The five-byte mark can be split over two chunks with at most four bytes on either side, so the
  // saved tail joined to the chunk's first four bytes is searched as well as the chunk alone;
  // "\r\n" ending one chunk and ".\r\n" starting the next is found this way.
  bool Scan(const char* data, std::size_t size) {
    std::string_view chunk(data, size);
    std::string joined = tail_ + std::string(chunk.substr(0, std::min<std::size_t>(size, 4)));
    bool found = joined.find("\r\n.\r\n") != std::string::npos || chunk.find("\r\n.\r\n") != std::string::npos;
    // Keeps the last four bytes of everything seen so far; with a short chunk the old tail
    // supplies the rest, e.g. tail "abcd" and chunk "ef" give "abcdef" and then tail "cdef".
    std::string combined = tail_ + std::string(chunk.substr(size >= 4 ? size - 4 : 0));
    tail_ = combined.substr(combined.size() >= 4 ? combined.size() - 4 : 0);
    return found;
  }

 private:
  std::string tail_;
};

// One connection at a time: either an SMTP dialogue or a plain byte sink.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      Fail("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackServer() { ::close(listener_); }
  unsigned short Port() const { return port_; }

  // Serves the next connection on a thread; Wait() returns the bytes read.
  void ServeSmtp(std::string* record) {
    // The thread writes bytes_ and *record, so both may be read only after Wait() has joined it.
    // Each Serve call must be followed by Wait before the next one, because assigning to a
    // still-joinable std::thread terminates the program.
    thread_ = std::thread([this, record] {
      int fd = ::accept(listener_, nullptr, nullptr);
      bytes_ = SmtpDialogue(fd, record);
      ::close(fd);
    });
  }
  void ServePlain() {
    thread_ = std::thread([this] {
      int fd = ::accept(listener_, nullptr, nullptr);
      std::vector<char> buffer(kChunk);
      EndOfDataScanner scanner;
      std::size_t total = 0;
      // Reads until the client's half-close makes recv return 0. The scanner runs on each chunk,
      // but its answer does not end the loop, so every byte is counted.
      for (ssize_t got; (got = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
        total += static_cast<std::size_t>(got);
        scanner.Scan(buffer.data(), static_cast<std::size_t>(got));
      }
      bytes_ = total;
      ::close(fd);
    });
  }
  // Blocks until the serving thread has handled its one connection and closed it.
  std::size_t Wait() {
    thread_.join();
    return bytes_;
  }

 private:
  static std::size_t SmtpDialogue(int fd, std::string* record) {
    std::vector<char> buffer(kChunk);
    std::string line;
    std::size_t data_bytes = 0;
    // Reads one byte per recv until the line ends in CRLF; returns false if the connection closes
    // first, which ends the dialogue.
    auto read_line = [&]() -> bool {
      line.clear();
      char c;
      while (::recv(fd, &c, 1, 0) == 1) {
        line.push_back(c);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return true;
      }
      return false;
    };
    auto reply = [&](const char* text) { SendAll(fd, text, std::strlen(text)); };
    reply("220 bench ready\r\n");
    while (read_line()) {
      // rfind with position 0 is a case-sensitive prefix test. Every command other than DATA and
      // QUIT gets a plain 250.
      if (line.rfind("DATA", 0) == 0) {
        reply("354 go ahead\r\n");
        EndOfDataScanner scanner;
        for (ssize_t got; (got = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
          data_bytes += static_cast<std::size_t>(got);
          if (record) record->append(buffer.data(), static_cast<std::size_t>(got));
          // data_bytes and the record include the end-of-data mark and anything that arrived after
          // it in the same chunk.
          if (scanner.Scan(buffer.data(), static_cast<std::size_t>(got))) break;
        }
        reply("250 queued\r\n");
      } else if (line.rfind("QUIT", 0) == 0) {
        reply("221 bye\r\n");
        break;
      } else {
        reply("250 ok\r\n");
      }
    }
    // Only the bytes received after DATA are counted, not the command lines.
    return data_bytes;
  }

  int listener_ = -1;
  unsigned short port_ = 0;
  std::thread thread_;
  std::size_t bytes_ = 0;
};

struct ClientTimes {
  double load = 0;   // reading and encoding the attachment
  double total = 0;  // from the start to the answered QUIT
};

// The server thread is started before the clock. load covers building the message and loading the
// attachment, and total runs until QUIT is answered. Wait() comes after the clock stops, so the
// server's own close is not timed.
ClientTimes SendThroughClient(LoopbackServer& server, const fs::path& attachment_path, std::string* record) {
  server.ServeSmtp(record);
  Clock::time_point start = Clock::now();
  CMailMessage message;
  message.SetFrom(CMailAddress("Bench Sender", "sender@bench.test"));
  message.AddRecipients("Bench Reader <reader@bench.test>", RecipientKind::kTo);
  message.SetSubject("Encrypted file");
  message.SetBody("The encrypted file is attached.\n");
  CMailAttachment attachment;
  if (!attachment.Load(attachment_path.string())) Fail("cannot load the attachment");
  ClientTimes times;
  times.load = std::chrono::duration<double>(Clock::now() - start).count();
  message.AddAttachment(std::move(attachment));
  CSMTPConnection connection;
  if (!connection.Connect("127.0.0.1", server.Port())) Fail("connect failed");
  if (!connection.SendMessage(message)) Fail("send failed");
  if (!connection.Disconnect()) Fail("QUIT not answered");
  times.total = std::chrono::duration<double>(Clock::now() - start).count();
  server.Wait();
  return times;
}

// Connects, streams the saved message file in kChunk pieces, then half-closes so the server sees
// end of stream and returns its byte count.
double SendPlain(LoopbackServer& server, const fs::path& message_path, std::size_t expected) {
  server.ServePlain();
  Clock::time_point start = Clock::now();
  int file = ::open(message_path.c_str(), O_RDONLY | O_CLOEXEC);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (file < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("plain send setup");
  std::vector<char> buffer(kChunk);
  for (ssize_t got; (got = ::read(file, buffer.data(), buffer.size())) > 0;)
    if (!SendAll(fd, buffer.data(), static_cast<std::size_t>(got))) Fail("plain send failed");
  ::shutdown(fd, SHUT_WR);
  char ignored;
  ::recv(fd, &ignored, 1, 0);  // returns when the server has read everything and closed
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ::close(fd);
  ::close(file);
  // The run fails when the server's count differs from the file's size, for example if a send was
  // cut short.
  if (server.Wait() != expected) Fail("plain receipt lost bytes");
  return seconds;
}

// Taking the vector by value leaves the caller's order untouched; five values return the third
// smallest, an even count returns the upper middle value, and the vector must not be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  // The process id keeps two concurrent runs from sharing one folder.
  fs::path folder = fs::temp_directory_path() / ("selvane-bench-smtp-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path attachment_path = folder / "payload.qrn";
  fs::path message_path = folder / "message.eml";
  {
    // The fixed seed gives the same attachment bytes on every run.
    std::mt19937_64 generator(1);
    std::vector<std::uint64_t> words(kAttachmentSize / 8);
    for (auto& word : words) word = generator();
    std::ofstream(attachment_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(kAttachmentSize));
  }

  LoopbackServer server;
  std::string message_bytes;
  // The recorded DATA stream, end-of-data mark included, is written to message_path, so the plain
  // path replays exactly the bytes the client sent.
  SendThroughClient(server, attachment_path, &message_bytes);  // warm-up; keeps the bytes for the peer
  std::ofstream(message_path, std::ios::binary)
      .write(message_bytes.data(), static_cast<std::streamsize>(message_bytes.size()));
  std::size_t message_size = message_bytes.size();
  // Releases the captured copy before the timed rounds.
  message_bytes = std::string();

  std::vector<double> client_times, load_times, plain_times;
  // Client and plain sends alternate within each round, so a drift in machine load affects both
  // medians.
  for (int round = 0; round < kRounds; ++round) {
    ClientTimes times = SendThroughClient(server, attachment_path, nullptr);
    client_times.push_back(times.total);
    load_times.push_back(times.load);
    plain_times.push_back(SendPlain(server, message_path, message_size));
  }
  double client = Median(client_times);
  double load = Median(load_times);
  double plain = Median(plain_times);
  std::printf("smtp_send: 50 MB attachment, message of %.1f MB\n", message_size / 1048576.0);
  std::printf("  SMTP client (load, encode, dialogue): %.3f s (of which load and encode %.3f s)\n", client, load);
  std::printf("  plain receipt of the same bytes:      %.3f s\n", plain);
  // Missing the target is only printed; the program still exits with 0.
  std::printf("  ratio client/plain: %.2fx (target <= 2x)\n", client / plain);
  fs::remove_all(folder);
  return 0;
}
