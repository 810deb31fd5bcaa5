/*
 * Starts the default application for a file, sleeps for the settle time, then blocks until that
 * process exits; it returns false only when nothing could be started.
 */
#include "selvane/companion/viewer.h"

#include <thread>

#include "selvane/platform/process.h"
#include "selvane/platform/shell.h"

namespace selvane::companion {

bool OpenInViewerAndWait(const std::string& path, std::chrono::milliseconds settle) {
    const auto viewer = platform::shell::StartDefaultApplication(path);
    if (!viewer) return false;
    std::this_thread::sleep_for(settle);
    platform::WaitForProcess(*viewer);
    return true;
}

}  // namespace selvane::companion
