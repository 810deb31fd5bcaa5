// Message boxes of the add-in: they carry the product's name as caption
// unless a step names another.
#pragma once

#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::mailward {

inline constexpr std::string_view kProductCaption = "Selvane";

int ShowMessage(std::string_view text, ui::Icon icon, ui::Buttons buttons = ui::Buttons::Ok,
                ui::Window* owner = nullptr, std::string_view caption = kProductCaption);

}  // namespace selvane::mailward
