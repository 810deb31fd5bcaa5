/*
 * Keeps the module's last error code per thread, and maps errno values from socket calls onto the
 * module's few error values.
 */
#include "selvane/smtp/error_values.h"

#include <cerrno>

namespace selvane::smtp {

namespace {
// Each thread has its own copy, so errors set on one thread are never seen by another.
thread_local int last_error = kErrorNone;
}

int LastError() { return last_error; }
void SetLastError(int value) { last_error = value; }

// Would-block and time-out map to kErrorTimedOut, and a refused connection maps to
// kErrorConnectionRefused. Every other errno is reported as kErrorConnectionReset.
int SocketErrorValue(int errno_value) {
  switch (errno_value) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
      return kErrorTimedOut;
    case ECONNREFUSED:
      return kErrorConnectionRefused;
    default:
      return kErrorConnectionReset;
  }
}

}  // namespace selvane::smtp
