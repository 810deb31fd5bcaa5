// The commands an extension object adds to its window: their ids, the popup
// menu, and the toolbar buttons with their images.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "selvane/outlook/win.h"

namespace selvane::mailward {

enum class Command : int {
    Encrypt,
    ChangeOptions,
    EncryptNext,
    Decrypt,
    SendContact,
    SendTobrin,
    DefaultOptions,
    Help,
    About,
};
inline constexpr std::size_t kCommandCount = 9;

// The windows that get commands; other contexts get none.
enum class WindowKind { Main, Compose, Read, None };
WindowKind KindOfContext(ULONG context);

struct InstalledButton {
    Command command;
    UINT index;  // the button's index on Outlook's standard toolbar
    int image;   // the image index of its bitmap on that toolbar
};

struct CommandSet {
    HMENU popup = nullptr;
    // Once inserted into Outlook's menu the popup belongs to that menu.
    bool popupHandedToOutlook = false;
    std::array<UINT, kCommandCount> ids{};  // 0: not installed
    HWND toolbar = nullptr;
    std::vector<InstalledButton> buttons;

    UINT idOf(Command command) const { return ids[static_cast<std::size_t>(command)]; }
    std::optional<Command> commandOf(UINT id) const;
    const InstalledButton* buttonAt(UINT index) const;
};

}  // namespace selvane::mailward
