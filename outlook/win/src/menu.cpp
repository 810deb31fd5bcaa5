/*
 * Menus are vectors of items, and a popup item owns its submenu, so destroying or deleting
 * recurses into popups. locate is the one lookup behind the calls: by position it looks only in
 * the given menu, by command it walks the popups depth first, and it answers the menu holding the
 * item and the item's index there. Checking and enabling go through changeState, which swaps only
 * the bits under a mask and hands back the old ones. Lookups that find nothing answer FALSE, -1, 0
 * or null rather than touching memory.
 */
#include <algorithm>
#include <cstring>

#include "handles.h"

namespace {

// The bits that CheckMenuItem and EnableMenuItem change, and that makeItem keeps from the caller's
// flags.
constexpr UINT kStateBits = MF_CHECKED | MF_GRAYED | MF_DISABLED;

// A null holder means nothing was found; position is meaningful only with a holder.
struct Found {
    HMENU holder = nullptr;
    int position = -1;
};

// By position in this menu, or by command in it and its popups (depth first,
// as the window system looks commands up).
Found locate(HMENU menu, UINT item, UINT flags) {
    if (menu == nullptr) return {};
    // By position only this menu counts; an index past the end finds nothing.
    if ((flags & MF_BYPOSITION) != 0) {
        if (item < menu->items.size()) return {menu, static_cast<int>(item)};
        return {};
    }
    // A popup is searched before the items after it, so a command found in a popup at index 0 wins
    // over the same command at index 2 of the root. Separators and popup items never match a
    // command themselves.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& entry = menu->items[i];
        if ((entry.flags & MF_POPUP) != 0) {
            Found inner = locate(entry.popup, item, MF_BYCOMMAND);
            if (inner.holder != nullptr) return inner;
        } else if ((entry.flags & MF_SEPARATOR) == 0 && entry.id == item) {
            return {menu, static_cast<int>(i)};
        }
    }
    return {};
}

// Precondition: a non-null holder comes from locate, so its position is in range.
MenuItem* itemAt(const Found& found) {
    return found.holder == nullptr ? nullptr : &found.holder->items[static_cast<std::size_t>(found.position)];
}

// Only the state, popup and separator bits are stored; MF_BYPOSITION is dropped. A separator keeps
// no ID and no text, so it reads back with command 0.
MenuItem makeItem(UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    MenuItem item;
    item.flags = flags & (kStateBits | MF_POPUP | MF_SEPARATOR);
    if ((flags & MF_POPUP) != 0) {
        // The popup's HMENU travels in idNewItem, and from here the item owns it.
        item.popup = reinterpret_cast<HMENU>(idNewItem);
    } else if ((flags & MF_SEPARATOR) == 0) {
        item.id = static_cast<UINT>(idNewItem);
    }
    if (text != nullptr && (flags & MF_SEPARATOR) == 0) item.text = text;
    return item;
}

// Replaces the masked bits with those in flags and answers the old ones. For example, checking an
// unchecked item answers 0 and sets MF_CHECKED (0x8). MF_BYPOSITION lies outside both masks, so it
// only steers the lookup.
DWORD changeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    MenuItem* entry = itemAt(locate(menu, item, flags));
    if (entry == nullptr) return static_cast<DWORD>(-1);
    const DWORD previous = entry->flags & mask;
    entry->flags = (entry->flags & ~mask) | (flags & mask);
    return previous;
}

}  // namespace

HMENU CreateMenu() { return new HMENU__; }
HMENU CreatePopupMenu() { return new HMENU__; }

// Popups are destroyed first, depth first, then the menu itself.
BOOL DestroyMenu(HMENU menu) {
    if (menu == nullptr) return FALSE;
    for (MenuItem& item : menu->items) {
        if (item.popup != nullptr) DestroyMenu(item.popup);
    }
    delete menu;
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    if (menu == nullptr) return FALSE;
    // A popup item needs a handle.
    if ((flags & MF_POPUP) != 0 && idNewItem == 0) return FALSE;
    MenuItem item = makeItem(flags, idNewItem, text);
    if ((flags & MF_BYPOSITION) != 0) {
        // A position past the end appends.
        const std::size_t at = std::min<std::size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    // By command, the new item goes before the found command in whichever menu holds it, which may
    // be a popup.
    const Found found = locate(menu, position, MF_BYCOMMAND);
    if (found.holder == nullptr) return FALSE;
    found.holder->items.insert(found.holder->items.begin() + found.position, std::move(item));
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    if (menu == nullptr) return FALSE;
    if ((flags & MF_POPUP) != 0 && idNewItem == 0) return FALSE;
    menu->items.push_back(makeItem(flags, idNewItem, text));
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    const Found found = locate(menu, item, flags);
    if (found.holder == nullptr) return FALSE;
    // Only the item goes; any popup it held stays alive for the caller.
    found.holder->items.erase(found.holder->items.begin() + found.position);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    const Found found = locate(menu, item, flags);
    if (found.holder == nullptr) return FALSE;
    // The popup handle is read before erase, which invalidates the item.
    HMENU popup = itemAt(found)->popup;
    found.holder->items.erase(found.holder->items.begin() + found.position);
    if (popup != nullptr) DestroyMenu(popup);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) { return changeState(menu, item, flags, MF_CHECKED); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    // The old grayed and disabled bits become the BOOL result; a missing item gives (DWORD)-1,
    // which reads as -1.
    return static_cast<BOOL>(changeState(menu, item, flags, MF_GRAYED | MF_DISABLED));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItem* entry = itemAt(locate(menu, item, flags));
    return entry == nullptr ? static_cast<UINT>(-1) : entry->flags;
}

int GetMenuItemCount(HMENU menu) { return menu == nullptr ? -1 : static_cast<int>(menu->items.size()); }

// Separators answer 0 because makeItem stores no ID for them.
UINT GetMenuItemID(HMENU menu, int position) {
    if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    if ((item.flags & MF_POPUP) != 0) return static_cast<UINT>(-1);
    return item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return nullptr;
    // Null for an item that is not a popup.
    return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags) {
    const MenuItem* entry = itemAt(locate(menu, item, flags));
    if (entry == nullptr) return 0;
    const int length = static_cast<int>(entry->text.size());
    // With no buffer, the full length is answered.
    if (buffer == nullptr || max <= 0) return length;
    // With a buffer, the result is the number of bytes copied. For example, "Send" with max 3
    // copies "Se" and answers 2.
    const int copied = std::min(length, max - 1);
    std::memcpy(buffer, entry->text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

// Either output pointer may be null when the caller needs only the other value.
BOOL FindMenuCommand(HMENU root, UINT command, HMENU* holder, int* position) {
    const Found found = locate(root, command, MF_BYCOMMAND);
    if (found.holder == nullptr) return FALSE;
    if (holder != nullptr) *holder = found.holder;
    if (position != nullptr) *position = found.position;
    return TRUE;
}
