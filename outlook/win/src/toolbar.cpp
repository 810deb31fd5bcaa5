/*
 * Toolbars are ordinary host windows marked isToolbar, holding a list of image resource IDs and a
 * list of buttons with their texts. Index-based calls check bounds through buttonAt. Command-based
 * calls first map the command to the first button carrying it, so when the command is missing the
 * lookup yields null and the call answers FALSE or -1. SendMessageA maps the TB_* messages onto
 * these same calls, so code using messages and code using calls share one state.
 */
#include <algorithm>

#include "handles.h"

namespace {

// Null for a window that is no toolbar or an index outside the buttons.
ToolbarButton* buttonAt(HWND toolbar, int index) {
    if (!IsToolbar(toolbar) || index < 0 || static_cast<std::size_t>(index) >= toolbar->buttons.size()) return nullptr;
    return &toolbar->buttons[static_cast<std::size_t>(index)];
}

// A command with no button gives -1, which buttonAt turns into null.
ToolbarButton* buttonFor(HWND toolbar, int command) { return buttonAt(toolbar, ToolbarCommandToIndex(toolbar, command)); }

// Sets or clears one TBSTATE bit and leaves the others as they were.
BOOL setBit(HWND toolbar, int command, BYTE bit, BOOL on) {
    ToolbarButton* entry = buttonFor(toolbar, command);
    if (entry == nullptr) return FALSE;
    BYTE& state = entry->button.fsState;
    state = static_cast<BYTE>(on ? (state | bit) : (state & ~bit));
    return TRUE;
}

// Only the low 16 bits count: MAKELPARAM(0, 1) is 0x10000, which gives FALSE.
BOOL lowWordFlag(LPARAM lParam) { return (lParam & 0xFFFF) != 0 ? TRUE : FALSE; }

}  // namespace

// Owned by its parent like any child, so it is destroyed with the parent window.
HWND CreateToolbarWindow(HWND parent) {
    HWND toolbar = CreateHostWindow("", parent);
    toolbar->isToolbar = true;
    return toolbar;
}

BOOL IsToolbar(HWND window) { return window != nullptr && window->isToolbar ? TRUE : FALSE; }

// Each image records its resource ID. With 3 images already present and count 4, the call answers
// 3 and the new images are 3 to 6.
int ToolbarAddBitmap(HWND toolbar, int count, UINT resourceId) {
    if (!IsToolbar(toolbar) || count <= 0) return -1;
    const int first = static_cast<int>(toolbar->images.size());
    toolbar->images.insert(toolbar->images.end(), static_cast<std::size_t>(count), resourceId);
    return first;
}

int ToolbarImageCount(HWND toolbar) { return IsToolbar(toolbar) ? static_cast<int>(toolbar->images.size()) : 0; }

UINT ToolbarImageResource(HWND toolbar, int image) {
    if (!IsToolbar(toolbar) || image < 0 || static_cast<std::size_t>(image) >= toolbar->images.size()) return 0;
    return toolbar->images[static_cast<std::size_t>(image)];
}

BOOL ToolbarAddButtons(HWND toolbar, UINT count, const TBBUTTON* buttons) {
    // A null array is accepted when count is 0.
    if (!IsToolbar(toolbar) || (count > 0 && buttons == nullptr)) return FALSE;
    for (UINT i = 0; i < count; ++i) toolbar->buttons.push_back(ToolbarButton{buttons[i], {}});
    return TRUE;
}

BOOL ToolbarInsertButton(HWND toolbar, int index, const TBBUTTON* button) {
    if (!IsToolbar(toolbar) || button == nullptr || index < 0) return FALSE;
    // An index past the end appends.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index), toolbar->buttons.size());
    toolbar->buttons.insert(toolbar->buttons.begin() + static_cast<std::ptrdiff_t>(at), ToolbarButton{*button, {}});
    return TRUE;
}

BOOL ToolbarDeleteButton(HWND toolbar, int index) {
    if (buttonAt(toolbar, index) == nullptr) return FALSE;
    toolbar->buttons.erase(toolbar->buttons.begin() + index);
    return TRUE;
}

int ToolbarButtonCount(HWND toolbar) { return IsToolbar(toolbar) ? static_cast<int>(toolbar->buttons.size()) : 0; }

// Linear search: with duplicate commands, the first button wins.
int ToolbarCommandToIndex(HWND toolbar, int command) {
    if (!IsToolbar(toolbar)) return -1;
    for (std::size_t i = 0; i < toolbar->buttons.size(); ++i) {
        if (toolbar->buttons[i].button.idCommand == command) return static_cast<int>(i);
    }
    return -1;
}

BOOL ToolbarGetButton(HWND toolbar, int index, TBBUTTON* button) {
    const ToolbarButton* entry = buttonAt(toolbar, index);
    if (entry == nullptr || button == nullptr) return FALSE;
    *button = entry->button;
    return TRUE;
}

BOOL ToolbarSetButtonText(HWND toolbar, int index, LPCSTR text) {
    ToolbarButton* entry = buttonAt(toolbar, index);
    if (entry == nullptr) return FALSE;
    entry->text = text == nullptr ? "" : text;
    return TRUE;
}

// fsState is a byte (0 to 255), so -1 cannot be mistaken for a state.
int ToolbarGetState(HWND toolbar, int command) {
    const ToolbarButton* entry = buttonFor(toolbar, command);
    return entry == nullptr ? -1 : entry->button.fsState;
}

BOOL ToolbarSetState(HWND toolbar, int command, BYTE state) {
    ToolbarButton* entry = buttonFor(toolbar, command);
    if (entry == nullptr) return FALSE;
    entry->button.fsState = state;
    return TRUE;
}

BOOL ToolbarCheckButton(HWND toolbar, int command, BOOL checked) {
    return setBit(toolbar, command, TBSTATE_CHECKED, checked);
}
BOOL ToolbarEnableButton(HWND toolbar, int command, BOOL enabled) {
    return setBit(toolbar, command, TBSTATE_ENABLED, enabled);
}
BOOL ToolbarPressButton(HWND toolbar, int command, BOOL pressed) {
    return setBit(toolbar, command, TBSTATE_PRESSED, pressed);
}

// wParam is the command for state messages, the count for TB_ADDBITMAP and TB_ADDBUTTONS, and the
// index for insert, delete and get.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int command = static_cast<int>(wParam);
    switch (message) {
        case TB_ENABLEBUTTON: return ToolbarEnableButton(window, command, lowWordFlag(lParam));
        case TB_CHECKBUTTON: return ToolbarCheckButton(window, command, lowWordFlag(lParam));
        case TB_PRESSBUTTON: return ToolbarPressButton(window, command, lowWordFlag(lParam));
        case TB_ISBUTTONENABLED: {
            const int state = ToolbarGetState(window, command);
            // The comparison yields 0 or 1, and a missing command counts as not enabled.
            return state >= 0 && (state & TBSTATE_ENABLED) != 0;
        }
        case TB_ISBUTTONCHECKED: {
            const int state = ToolbarGetState(window, command);
            return state >= 0 && (state & TBSTATE_CHECKED) != 0;
        }
        // Only the low byte of lParam becomes the state.
        case TB_SETSTATE: return ToolbarSetState(window, command, static_cast<BYTE>(lParam & 0xFF));
        case TB_GETSTATE: return ToolbarGetState(window, command);
        case TB_ADDBITMAP: {
            const auto* bitmap = reinterpret_cast<const TBADDBITMAP*>(lParam);
            if (bitmap == nullptr) return -1;
            // Only nID is read from the TBADDBITMAP.
            return ToolbarAddBitmap(window, static_cast<int>(wParam), static_cast<UINT>(bitmap->nID));
        }
        case TB_ADDBUTTONS:
            return ToolbarAddButtons(window, static_cast<UINT>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
        case TB_INSERTBUTTON:
            return ToolbarInsertButton(window, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
        case TB_DELETEBUTTON: return ToolbarDeleteButton(window, static_cast<int>(wParam));
        case TB_GETBUTTON:
            return ToolbarGetButton(window, static_cast<int>(wParam), reinterpret_cast<TBBUTTON*>(lParam));
        case TB_BUTTONCOUNT: return ToolbarButtonCount(window);
        case TB_COMMANDTOINDEX: return ToolbarCommandToIndex(window, command);
        // Unknown messages, and any window that is no toolbar, answer 0 here.
        default: return 0;
    }
}
