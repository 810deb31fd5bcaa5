#pragma once

#include <string>
#include <utility>

#include "selvane/platform/unique_fd.h"

namespace selvane::platform {

// An advisory lock (flock) on a lock file, held until the object goes away.
// Shared locks let readers run side by side; an exclusive lock serialises a
// read-modify-write cycle between processes.
class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  FileLock() = default;
  FileLock(FileLock&& other) noexcept
      : fd_(std::move(other.fd_)), held_(std::exchange(other.held_, false)), error_(other.error_) {}
  FileLock& operator=(FileLock&& other) noexcept {
    fd_ = std::move(other.fd_);
    held_ = std::exchange(other.held_, false);
    error_ = other.error_;
    return *this;
  }
  // Opens (creating with mode 0600) and locks the file, waiting for it.
  // Check IsHeld(); error() holds errno on failure.
  FileLock(const std::string& lock_path, Mode mode);
  // Takes the lock only when nobody holds a conflicting one.
  static FileLock TryAcquire(const std::string& lock_path, Mode mode);

  bool IsHeld() const { return held_; }
  int error() const { return error_; }
  void Release();

 private:
  bool Acquire(const std::string& lock_path, Mode mode, bool wait);

  UniqueFd fd_;
  bool held_ = false;
  int error_ = 0;
};

}  // namespace selvane::platform
