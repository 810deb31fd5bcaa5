#include "selvane/smtp/mail_attachment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "selvane/smtp/base64_lines.h"

namespace selvane::smtp {

namespace {

// A multiple of 3, so each piece encodes to whole groups.
constexpr std::size_t kReadPiece = 3 * 64 * 1024;

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool CMailAttachment::Load(const std::string& path) {
  *this = CMailAttachment();
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

  std::string encoded;
  encoded.reserve(Base64LineEncoder::EncodedSize(static_cast<std::size_t>(status.st_size)));
  Base64LineEncoder encoder(encoded);
  std::vector<unsigned char> piece(kReadPiece);
  while (true) {
    ssize_t got = ::read(file.get(), piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    encoder.Append(piece.data(), static_cast<std::size_t>(got));
  }
  encoder.Finish();

  encoded_ = std::move(encoded);
  file_name_ = BaseName(path);
  title_ = file_name_;
  return true;
}

}  // namespace selvane::smtp
