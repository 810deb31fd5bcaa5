// What each window kind shows: popup items in order, toolbar buttons, and the
// texts of every command.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "commands/command_set.h"

namespace selvane::mailward {

inline constexpr std::string_view kPopupTitle = "S&elvane";

struct MenuEntry {
    std::optional<Command> command;  // nothing: a separator
};

struct ButtonEntry {
    Command command;
    UINT bitmap;  // bitmap resource, 16 x 16
    std::string_view tooltip;
    bool showsText;
};

std::span<const MenuEntry> PopupEntries(WindowKind kind);
std::span<const ButtonEntry> ToolbarButtons(WindowKind kind);

std::string_view MenuText(Command command);
// Status bar and tooltip text of a menu item.
std::string_view HelpText(Command command);

}  // namespace selvane::mailward
