// What Outlook asks about the add-in's commands: status-bar and tooltip texts,
// and the record of each toolbar button.
#include "commands/command_table.h"
#include "common/text.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"

namespace selvane::mailward {

namespace {

const ButtonEntry* FindButtonEntry(WindowKind kind, Command command) {
    for (const ButtonEntry& entry : ToolbarButtons(kind)) {
        if (entry.command == command) return &entry;
    }
    return nullptr;
}

}  // namespace

HRESULT ExtensionObject::QueryHelpText(UINT cmdid, ULONG, LPTSTR lpsz, UINT cch) {
    if (windowKind() == WindowKind::None) return S_FALSE;
    const std::optional<Command> command = state_.commands.commandOf(cmdid);
    if (!command) return S_FALSE;
    CopyToBuffer(HelpText(*command), lpsz, cch);
    return S_OK;
}

HRESULT ExtensionObject::QueryButtonInfo(ULONG tbid, UINT itbb, LPTBBUTTON ptbb, LPTSTR lpsz, UINT cch, ULONG) {
    const WindowKind kind = windowKind();
    if (kind == WindowKind::None || tbid != EETBID_STANDARD || ptbb == nullptr) return S_FALSE;
    const InstalledButton* button = state_.commands.buttonAt(itbb);
    if (button == nullptr) return S_FALSE;
    const ButtonEntry* entry = FindButtonEntry(kind, button->command);
    if (entry == nullptr) return S_FALSE;
    // "Encrypt next email" only works through the hand-over to the next
    // compose window, which exists only with Word as editor.
    const bool enabled = button->command != Command::EncryptNext || WordEditorInForce();
    ptbb->iBitmap = button->image;
    ptbb->idCommand = static_cast<int>(state_.commands.idOf(button->command));
    ptbb->fsState = enabled ? TBSTATE_ENABLED : 0;
    ptbb->fsStyle = entry->showsText ? BTNS_SHOWTEXT : TBSTYLE_BUTTON;
    ptbb->dwData = 0;
    ptbb->iString = -1;
    CopyToBuffer(entry->tooltip, lpsz, cch);
    return S_OK;
}

}  // namespace selvane::mailward
