// Message boxes of the address book, all under the program's caption.
#pragma once

#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::addressbook {

int tell(std::string_view text, ui::Icon icon = ui::Icon::None, ui::Buttons buttons = ui::Buttons::Ok,
         ui::Window* owner = nullptr);

}  // namespace selvane::addressbook
