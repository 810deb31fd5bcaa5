/*
 * Helpers for temporary files: the temporary folder from TMP or TMPDIR, joining a folder and a
 * name with one separator, a random 64-bit hex name, and exclusive creation that fails rather than
 * open an existing file. CreateUniqueTempFile combines them and retries random names until one is
 * free.
 */
#include "selvane/platform/temp_files.h"

#include <fcntl.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace selvane::platform {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

void SetError(int* error, int value) {
  if (error != nullptr) *error = value;
}

}  // namespace

std::string TemporaryFolder() {
  // TMP wins over TMPDIR, and empty values count as unset.
  if (const char* tmp = NonEmptyEnv("TMP")) return tmp;
  if (const char* tmpdir = NonEmptyEnv("TMPDIR")) return tmpdir;
  return "/tmp";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // Leading slashes on name are dropped so it stays under folder: JoinPath("/a", "/b") gives
  // "/a/b", and JoinPath("", "x") gives "x".
  std::string out(folder);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string RandomHexName() {
  std::uint64_t value = 0;
  // With flags 0, getrandom may block until the kernel's random source is initialised. A short
  // read takes the fallback, where each random_device draw is an unsigned int, so two draws fill
  // the low and high halves.
  if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    // The random source is only unavailable in odd sandboxes; a weaker seed
    // still gives unique names because creation is exclusive anyway.
    value = std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Digits are written from the right, so the name is the value in 16 zero-padded hex digits: 0x1F
  // becomes "000000000000001f".
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[value & 0x0F];
    value >>= 4;
  }
  return out;
}

std::optional<ExclusiveFile> CreateExclusiveFile(const std::string& path, int* error) {
  // O_EXCL fails with EEXIST if anything is already at the path, and O_NOFOLLOW refuses a symlink
  // as the last part; the 0600 mode is further reduced by the umask.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetError(error, errno);
    return std::nullopt;
  }
  SetError(error, 0);
  return ExclusiveFile{UniqueFd(fd), path};
}

std::optional<ExclusiveFile> CreateUniqueTempFile(std::string_view folder, std::string_view prefix,
                                                  std::string_view suffix, int* error) {
  int last_error = EEXIST;
  // Only EEXIST means another name may work; any other error, such as a missing folder, ends the
  // loop at once. After 100 clashes, EEXIST is reported.
  for (int attempt = 0; attempt < 100 && last_error == EEXIST; ++attempt) {
    std::string name(prefix);
    name += RandomHexName();
    name += suffix;
    if (auto file = CreateExclusiveFile(JoinPath(folder, name), &last_error)) {
      SetError(error, 0);
      return file;
    }
  }
  SetError(error, last_error);
  return std::nullopt;
}

}  // namespace selvane::platform
