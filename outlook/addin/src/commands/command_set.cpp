/*
 * Maps extension contexts to window kinds and looks up commands and installed toolbar buttons by
 * id or index.
 */
#include "commands/command_set.h"

namespace selvane::mailward {

WindowKind KindOfContext(ULONG context) {
    switch (context) {
        case EECONTEXT_VIEWER: return WindowKind::Main;
        case EECONTEXT_SENDNOTEMESSAGE: return WindowKind::Compose;
        case EECONTEXT_READNOTEMESSAGE: return WindowKind::Read;
        // Any other context yields None, which callers treat as a window without the add-in's
        // commands.
        default: return WindowKind::None;
    }
}

std::optional<Command> CommandSet::commandOf(UINT id) const {
    // Command i is the one whose id is stored at ids[i]. An id of 0 never resolves, even if a slot
    // holds 0.
    if (id == 0) return std::nullopt;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) return static_cast<Command>(i);
    }
    return std::nullopt;
}

const InstalledButton* CommandSet::buttonAt(UINT index) const {
    // The first button with a matching index wins. Null is returned when none matches.
    for (const InstalledButton& button : buttons) {
        if (button.index == index) return &button;
    }
    return nullptr;
}

}  // namespace selvane::mailward
