#pragma once

#include <memory>

#include "selvane/ui/ui.h"

namespace selvane::ui {

// Installs `ui` and returns what was installed before (possibly null).
std::shared_ptr<Ui> exchangeCurrent(std::shared_ptr<Ui> ui);

}  // namespace selvane::ui
