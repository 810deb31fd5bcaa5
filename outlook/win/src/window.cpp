/*
 * Windows form a tree: creating one with a parent links it into the parent's children, and
 * destroying a window destroys its children first, unlinks it from its parent and destroys its
 * menu. Caption and toolbar button text are read through copyText, which truncates to the buffer
 * and always terminates it.
 */
#include <algorithm>
#include <cstring>

#include "handles.h"

namespace {

// With no buffer the full length is answered; otherwise the number of bytes copied, at most max -
// 1.
int copyText(const std::string& text, LPSTR buffer, int max) {
    const int length = static_cast<int>(text.size());
    if (buffer == nullptr || max <= 0) return length;
    const int copied = std::min(length, max - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

}  // namespace

HWND CreateHostWindow(LPCSTR caption, HWND parent) {
    HWND window = new HWND__;
    if (caption != nullptr) window->caption = caption;
    window->parent = parent;
    // The parent now owns the child.
    if (parent != nullptr) parent->children.push_back(window);
    return window;
}

BOOL DestroyWindow(HWND window) {
    if (window == nullptr) return FALSE;
    // Children unlink themselves from this window as they go.
    while (!window->children.empty()) DestroyWindow(window->children.back());
    // The window unlinks itself, so a parent's destroy loop sees its children list shrink.
    if (window->parent != nullptr) {
        auto& siblings = window->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (window->menu != nullptr) DestroyMenu(window->menu);
    delete window;
    return TRUE;
}

HWND GetParent(HWND window) { return window == nullptr ? nullptr : window->parent; }

int GetWindowTextA(HWND window, LPSTR buffer, int max) {
    if (window == nullptr) return 0;
    return copyText(window->caption, buffer, max);
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (window == nullptr) return FALSE;
    window->caption = text == nullptr ? "" : text;
    return TRUE;
}

HMENU GetMenu(HWND window) { return window == nullptr ? nullptr : window->menu; }

BOOL SetMenu(HWND window, HMENU menu) {
    if (window == nullptr) return FALSE;
    // The window owns this menu and destroys it with itself.
    window->menu = menu;
    return TRUE;
}

// Sits beside copyText so that it shares the same truncation rule; an index outside the buttons
// answers 0.
int ToolbarGetButtonText(HWND toolbar, int index, LPSTR buffer, int max) {
    if (!IsToolbar(toolbar) || index < 0 || static_cast<std::size_t>(index) >= toolbar->buttons.size()) return 0;
    return copyText(toolbar->buttons[static_cast<std::size_t>(index)].text, buffer, max);
}
