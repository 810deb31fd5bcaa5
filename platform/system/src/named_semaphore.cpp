/*
 * Gives processes of one user a shared POSIX named semaphore and reports whether it is new. Its
 * name is removed when the last holder closes it, or is replaced by the next Create once every
 * holder has died. Each holder keeps a shared flock on a ".holders" file in a private lock folder,
 * so an exclusive probe of that file succeeds only when no holder is left. An exclusive lock on a
 * ".guard" file makes Create and Close run one at a time, so a probe and the unlink or open that
 * follows it never interleave with another process.
 */
#include "selvane/platform/named_semaphore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/temp_files.h"

namespace selvane::platform {
namespace {

// This limits only the sanitised part; PosixName adds a per-user prefix.
constexpr std::size_t kMaxNameLength = 200;

// A private folder for the lock files: the user's runtime folder, else a
// folder of our own in /tmp that must belong to this user.
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime != nullptr && *runtime != '\0')
                           ? JoinPath(runtime, "selvane-semaphores")
                           : "/tmp/selvane-semaphores-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  // The mkdir result is ignored because the folder may already exist. This lstat check decides
  // instead: it rejects a symlink, a non-folder and a folder owned by another user. An empty
  // result makes Create fail with EACCES.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return {};
  return folder;
}

std::string SanitisedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    const bool portable = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
    // For example, "Local\\a/b c" becomes "Local_a_b_c".
    out += portable ? c : '_';
  }
  // 183 kept characters, a dash and at most 15 decimal digits of a 48-bit hash (2^48 - 1 is
  // 281474976710655) total at most 199.
  if (out.size() > kMaxNameLength) {
    // Keep long names distinct after cutting them.
    out.resize(kMaxNameLength - 17);
    out += '-' + std::to_string(std::hash<std::string_view>{}(name) & 0xFFFFFFFFFFFFull);
  }
  return out;
}

}  // namespace

std::string NamedSemaphore::PosixName(std::string_view name) {
  return "/selvane-" + std::to_string(::getuid()) + "-" + SanitisedName(name);
}

// Delegates to move assignment.
NamedSemaphore::NamedSemaphore(NamedSemaphore&& other) noexcept { *this = std::move(other); }

// Closes whatever this object held before taking over the other's semaphore and locks; the
// source's semaphore_ is set to null so its own Close does nothing.
NamedSemaphore& NamedSemaphore::operator=(NamedSemaphore&& other) noexcept {
  if (this != &other) {
    Close();
    semaphore_ = other.semaphore_;
    other.semaphore_ = nullptr;
    posix_name_ = std::move(other.posix_name_);
    holder_lock_path_ = std::move(other.holder_lock_path_);
    holder_lock_ = std::move(other.holder_lock_);
  }
  return *this;
}

std::optional<NamedSemaphore> NamedSemaphore::Create(std::string_view name, bool* already_existed,
                                                     int* error) {
  auto fail = [error](int value) -> std::optional<NamedSemaphore> {
    if (error != nullptr) *error = value;
    return std::nullopt;
  };
  const std::string folder = LockFolder();
  if (folder.empty()) return fail(EACCES);
  NamedSemaphore result;
  result.posix_name_ = PosixName(name);
  // The lock files are named after the POSIX name without its leading '/'.
  result.holder_lock_path_ = JoinPath(folder, result.posix_name_.substr(1) + ".holders");
  // Creation, the stale check and the final close of every holder run one at
  // a time, so a name cannot be removed while someone is joining it.
  FileLock guard(JoinPath(folder, result.posix_name_.substr(1) + ".guard"), FileLock::Mode::Exclusive);
  if (!guard.IsHeld()) return fail(guard.error());

  bool existed = false;
  // With O_EXCL, creation and the existence test are one step; a new semaphore starts at 0.
  sem_t* semaphore = ::sem_open(result.posix_name_.c_str(), O_CREAT | O_EXCL, 0600, 0);
  if (semaphore == SEM_FAILED && errno == EEXIST) {
    // flock locks belong to each open of the file, so this probe conflicts even with a shared lock
    // held by this same process. Failing to get the lock means some holder is alive.
    const bool holders_alive =
        !FileLock::TryAcquire(result.holder_lock_path_, FileLock::Mode::Exclusive).IsHeld();
    if (holders_alive) {
      existed = true;
      semaphore = ::sem_open(result.posix_name_.c_str(), 0);
    } else {
      // Left behind by holders that are gone: start afresh.
      ::sem_unlink(result.posix_name_.c_str());
      // sem_unlink removed only the old name, so this O_EXCL create makes a new semaphore under
      // it.
      semaphore = ::sem_open(result.posix_name_.c_str(), O_CREAT | O_EXCL, 0600, 0);
    }
  }
  if (semaphore == SEM_FAILED) return fail(errno);
  result.semaphore_ = semaphore;
  // The shared holder lock is taken while the guard is still held, so a Close elsewhere cannot
  // find the holders file free in between.
  result.holder_lock_ = FileLock(result.holder_lock_path_, FileLock::Mode::Shared);
  if (already_existed != nullptr) *already_existed = existed;
  if (error != nullptr) *error = 0;
  return result;
}

void NamedSemaphore::Close() {
  if (semaphore_ == nullptr) return;
  const std::string folder = FolderOf(holder_lock_path_);
  FileLock guard(JoinPath(folder, posix_name_.substr(1) + ".guard"), FileLock::Mode::Exclusive);
  ::sem_close(semaphore_);
  semaphore_ = nullptr;
  // This process's own shared lock must be released before the probe, or the probe would fail
  // against it.
  holder_lock_.Release();
  // Getting the exclusive lock means no holder remains, so the name is unlinked; otherwise the
  // name stays for the remaining holders.
  if (FileLock::TryAcquire(holder_lock_path_, FileLock::Mode::Exclusive).IsHeld()) {
    ::sem_unlink(posix_name_.c_str());
  }
}

}  // namespace selvane::platform
