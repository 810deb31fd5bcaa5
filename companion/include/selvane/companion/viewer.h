// Showing a decrypted copy with the desktop's default application.
#pragma once

#include <chrono>
#include <string>

namespace selvane::companion {

// Starts the default application for `path`; when it started, gives it
// `settle` to take the file and then waits until it ends. Returns whether a
// process was started.
bool OpenInViewerAndWait(const std::string& path, std::chrono::milliseconds settle);

}  // namespace selvane::companion
