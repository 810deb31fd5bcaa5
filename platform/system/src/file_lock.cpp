/*
 * Holds a flock lock on a lock file, creating the file if it is absent, for as long as the
 * descriptor stays open. The constructor waits for the lock; TryAcquire returns at once, with
 * IsHeld false and errno kept in error_ if the lock is busy.
 */
#include "selvane/platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace selvane::platform {

FileLock::FileLock(const std::string& lock_path, Mode mode) { Acquire(lock_path, mode, true); }

FileLock FileLock::TryAcquire(const std::string& lock_path, Mode mode) {
  FileLock lock;
  lock.Acquire(lock_path, mode, false);
  return lock;
}

bool FileLock::Acquire(const std::string& lock_path, Mode mode, bool wait) {
  fd_.Reset(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_.IsValid()) {
    error_ = errno;
    return false;
  }
  // LOCK_NB makes a busy lock fail with EWOULDBLOCK instead of waiting.
  const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  int result = 0;
  do {
    result = ::flock(fd_.Get(), operation);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // errno is saved before Reset, because the close inside Reset could overwrite it.
    error_ = errno;
    fd_.Reset();
    return false;
  }
  held_ = true;
  return true;
}

void FileLock::Release() {
  held_ = false;
  fd_.Reset();  // closing the descriptor drops the lock
}

}  // namespace selvane::platform
