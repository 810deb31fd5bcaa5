// InitMenu: check and enable states of the popup items and toolbar buttons.
#include "extension/addin_state.h"
#include "extension/extension_object.h"

namespace selvane::mailward {

namespace {

// Writes enable and check states for one window's commands, addressing popup items and toolbar
// buttons by the same command id; a command whose id is 0 was not installed in this window and is
// skipped.
class StateWriter {
public:
    StateWriter(const CommandSet& commands, HWND toolbar) : commands_(commands), toolbar_(toolbar) {}

    void item(Command command, bool enabled, bool checked) const {
        const UINT id = commands_.idOf(command);
        if (id == 0) return;
        EnableMenuItem(commands_.popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(commands_.popup, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    // Greys the item without touching its check mark.
    void greyItem(Command command) const {
        const UINT id = commands_.idOf(command);
        if (id != 0) EnableMenuItem(commands_.popup, id, MF_BYCOMMAND | MF_GRAYED);
    }
    void button(Command command, bool enabled, bool checked) const {
        const UINT id = commands_.idOf(command);
        if (id == 0) return;
        // TB_ENABLEBUTTON and TB_CHECKBUTTON take the command id in wParam and the flag in the low
        // word of lParam.
        SendMessageA(toolbar_, TB_ENABLEBUTTON, id, MAKELPARAM(enabled ? TRUE : FALSE, 0));
        SendMessageA(toolbar_, TB_CHECKBUTTON, id, MAKELPARAM(checked ? TRUE : FALSE, 0));
    }
    // Enabled and unchecked, on both the popup item and the button.
    void enable(Command command) const {
        item(command, true, false);
        button(command, true, false);
    }

private:
    const CommandSet& commands_;
    HWND toolbar_;
};

}  // namespace

void ExtensionObject::InitMenu(LPEXCHEXTCALLBACK callback) {
    const WindowKind kind = windowKind();
    if (kind == WindowKind::None || callback == nullptr) return;
    HWND toolbar = nullptr;
    // Without the standard toolbar nothing is written and firstMenuInitialised stays as it was.
    if (FAILED(callback->GetToolbar(EETBID_STANDARD, &toolbar)) || toolbar == nullptr) return;
    state_.firstMenuInitialised = 1;
    const StateWriter writer(state_.commands, toolbar);

    if (kind == WindowKind::Compose) {
        // In a compose window Encrypt shows whether this message will be encrypted and Change
        // Options whether per-message options were confirmed; both stay enabled.
        const bool encrypt = state_.message.encrypt == 1;
        const bool optionsSet = state_.message.optionsSet == 1;
        writer.item(Command::Encrypt, true, encrypt);
        writer.button(Command::Encrypt, true, encrypt);
        writer.item(Command::ChangeOptions, true, optionsSet);
        writer.button(Command::ChangeOptions, true, optionsSet);
        writer.enable(Command::SendContact);
        writer.enable(Command::SendTobrin);
        return;
    }

    // Main windows read explorerEncryptNext and read windows readEncryptNext, the same pair
    // RunEncryptNext flips.
    const bool toggle = (kind == WindowKind::Main ? state_.explorerEncryptNext : state_.readEncryptNext) == 1;
    if (WordEditorInForce()) {
        writer.item(Command::EncryptNext, true, toggle);
        writer.button(Command::EncryptNext, true, toggle);
    } else {
        // Without Word the toggle has no compose window to hand over to.
        writer.greyItem(Command::EncryptNext);
        writer.button(Command::EncryptNext, false, false);
    }
    writer.enable(Command::Decrypt);
    writer.enable(Command::SendContact);
    writer.enable(Command::SendTobrin);
    // Default Options is installed only in main windows, so only they enable it.
    if (kind == WindowKind::Main) writer.enable(Command::DefaultOptions);
}

}  // namespace selvane::mailward
