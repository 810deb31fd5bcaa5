/*
 * Owns one descriptor, where a negative value means none; Reset closes any held descriptor before
 * storing the new one.
 */
#include "selvane/platform/unique_fd.h"

#include <unistd.h>

namespace selvane::platform {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace selvane::platform
