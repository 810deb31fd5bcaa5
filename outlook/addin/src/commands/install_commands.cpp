// InstallCommands: the popup menu, the two Help-menu items and the toolbar
// buttons of a main, compose or read window.
#include "commands/command_table.h"
#include "extension/extension_object.h"

namespace selvane::mailward {

namespace {

// The menu holding one of Outlook's commands and the first and last positions Outlook reports for
// it.
struct MenuPosition {
    HMENU menu = nullptr;
    ULONG first = 0;
    ULONG last = 0;
};

bool FindMenuPosition(LPEXCHEXTCALLBACK callback, ULONG command, MenuPosition& position) {
    return SUCCEEDED(callback->GetMenuPos(command, &position.menu, &position.first, &position.last, 0)) &&
           position.menu != nullptr;
}

// Hands out the current id and advances the counter, which is Outlook's own *lpcmdidBase.
UINT TakeId(UINT& next) { return next++; }

void AddToolbarButtons(CommandSet& commands, WindowKind kind, LPTBENTRY entries, UINT count) {
    // Outlook lists its toolbars; the last standard one is ours to extend.
    for (UINT i = count; i-- > 0;) {
        TBENTRY& entry = entries[i];
        if (entry.tbid != EETBID_STANDARD) continue;
        commands.toolbar = entry.hwnd;
        const auto buttons = ToolbarButtons(kind);
        // This extension's buttons take the indexes from itbbBase on, and the base moves past them
        // for whatever comes next.
        UINT index = entry.itbbBase;
        entry.itbbBase += static_cast<UINT>(buttons.size());
        for (const ButtonEntry& button : buttons) {
            TBADDBITMAP bitmap{nullptr, button.bitmap};
            // TB_ADDBITMAP adds one image and returns its index in the toolbar's image list,
            // recorded with the button.
            const auto image = static_cast<int>(
                SendMessageA(entry.hwnd, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap)));
            commands.buttons.push_back({button.command, index++, image});
        }
        return;
    }
}

}  // namespace

HRESULT ExtensionObject::InstallCommands(LPEXCHEXTCALLBACK callback, HWND, HMENU, UINT* lpcmdidBase,
                                         LPTBENTRY lptbeArray, UINT ctbe, ULONG) {
    const WindowKind kind = windowKind();
    if (kind == WindowKind::None || callback == nullptr || lpcmdidBase == nullptr) return S_FALSE;
    MenuPosition tools;
    MenuPosition about;
    MenuPosition help;
    // All three of Tools, Help > About and Help > Contents must be found, or nothing is created.
    if (!FindMenuPosition(callback, EECMDID_Tools, tools) || !FindMenuPosition(callback, EECMDID_HelpAbout, about) ||
        !FindMenuPosition(callback, EECMDID_HelpContents, help)) {
        return S_FALSE;
    }
    CommandSet& commands = state_.commands;
    commands.popup = CreatePopupMenu();
    // If this insert fails popupHandedToOutlook stays false and the destructor destroys the popup
    // itself.
    if (InsertMenuA(tools.menu, tools.first, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(commands.popup),
                    kPopupTitle.data())) {
        commands.popupHandedToOutlook = true;
    }
    UINT& next = *lpcmdidBase;
    // Separators take no id. In a main window with base 100, the five commands get 100 to 104,
    // Help 105, About 106, and the base is left at 107.
    for (const MenuEntry& entry : PopupEntries(kind)) {
        if (!entry.command) {
            AppendMenuA(commands.popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT id = TakeId(next);
        commands.ids[static_cast<std::size_t>(*entry.command)] = id;
        AppendMenuA(commands.popup, MF_STRING, id, MenuText(*entry.command).data());
    }
    const UINT helpId = TakeId(next);
    commands.ids[static_cast<std::size_t>(Command::Help)] = helpId;
    // Help goes just after the last position reported for Help > Contents; About is appended at
    // the end of the About item's menu.
    InsertMenuA(help.menu, help.last + 1, MF_BYPOSITION | MF_STRING, helpId, MenuText(Command::Help).data());
    const UINT aboutId = TakeId(next);
    commands.ids[static_cast<std::size_t>(Command::About)] = aboutId;
    AppendMenuA(about.menu, MF_STRING, aboutId, MenuText(Command::About).data());

    if (lptbeArray != nullptr) AddToolbarButtons(commands, kind, lptbeArray, ctbe);
    return S_OK;
}

// Neither context help nor toolbar reset is handled here.
HRESULT ExtensionObject::Help(LPEXCHEXTCALLBACK, UINT) { return S_FALSE; }

HRESULT ExtensionObject::ResetToolbar(ULONG, ULONG) { return S_FALSE; }

}  // namespace selvane::mailward
