// Runs a dialog command and turns a failure the code did not plan for (memory,
// the file system) into "An error occurred. Please try again." instead of
// ending the program.
#pragma once

#include <functional>

#include "selvane/ui/ui.h"

namespace selvane::addressbook {

void runGuarded(ui::Window* owner, const std::function<void()>& command);

}  // namespace selvane::addressbook
