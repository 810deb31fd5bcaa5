#pragma once

#include <semaphore.h>

#include <optional>
#include <string>
#include <string_view>

#include "selvane/platform/file_lock.h"

namespace selvane::platform {

// A named semaphore used to detect whether another holder of the same name
// exists, in this process or another one of the same user. Like its Windows
// model it lives while any holder keeps it open: the last Close removes it, and
// a holder that ended without closing (crash, or a handle deliberately kept for
// the life of the process) no longer counts, because each holder also keeps a
// shared lock on a lock file that the system drops when the process ends.
class NamedSemaphore {
 public:
  NamedSemaphore() = default;
  ~NamedSemaphore() { Close(); }
  NamedSemaphore(NamedSemaphore&& other) noexcept;
  NamedSemaphore& operator=(NamedSemaphore&& other) noexcept;
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  // Creates the semaphore, or opens it when it already exists; *already_existed
  // tells which (the "already exists" answer, error 183 on Windows). Returns
  // nothing with errno in *error when neither is possible.
  static std::optional<NamedSemaphore> Create(std::string_view name, bool* already_existed,
                                              int* error = nullptr);

  bool IsOpen() const { return semaphore_ != nullptr; }
  void Close();

  // The POSIX name used for `name`: per user, only portable characters.
  static std::string PosixName(std::string_view name);

 private:
  sem_t* semaphore_ = nullptr;
  std::string posix_name_;
  std::string holder_lock_path_;
  FileLock holder_lock_;
};

}  // namespace selvane::platform
