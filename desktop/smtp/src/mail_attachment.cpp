#include "selvane/smtp/mail_attachment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/unique_fd.h"
#include "selvane/smtp/base64_lines.h"

namespace selvane::smtp {

namespace {

// Whole 57-byte lines, so each piece encodes to whole output lines.
constexpr std::size_t kReadPiece = 57 * 4096;

// Large encoded texts are backed by huge pages where the system allows it:
// tens of thousands fewer page faults for a file of some tens of megabytes.
void PreferHugePages(char* buffer, std::size_t size) {
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  if (size < 4 * kHugePage) return;
  auto begin = reinterpret_cast<std::uintptr_t>(buffer);
  std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

bool CMailAttachment::Load(const std::string& path) {
  *this = CMailAttachment();
  platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return false;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

  // The text is written once into a buffer of its final size; the size is
  // the file's when opened, so a file that grows meanwhile cannot overrun it.
  std::size_t remaining = static_cast<std::size_t>(status.st_size);
  std::size_t capacity = Base64LineEncoder::EncodedSize(remaining);
  std::unique_ptr<char[]> encoded(new char[capacity]);
  PreferHugePages(encoded.get(), capacity);
  Base64LineEncoder encoder(encoded.get());
  std::vector<unsigned char> piece(kReadPiece);
  while (remaining > 0) {
    ssize_t got = ::read(file.Get(), piece.data(), std::min(piece.size(), remaining));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    encoder.Append(piece.data(), static_cast<std::size_t>(got));
    remaining -= static_cast<std::size_t>(got);
  }
  encoder.Finish();

  encoded_ = std::move(encoded);
  encoded_length_ = encoder.Written();
  file_name_ = std::string(platform::BaseName(path));
  title_ = file_name_;
  return true;
}

}  // namespace selvane::smtp
