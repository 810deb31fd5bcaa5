// DoCommand: Outlook's commands first, then the add-in's own.
#include "commands/command_handlers.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"

namespace selvane::mailward {

HRESULT ExtensionObject::DoCommand(LPEXCHEXTCALLBACK callback, UINT cmdid) {
    const WindowKind kind = windowKind();
    if (kind == WindowKind::None) return S_FALSE;
    // Outlook's own command ids are checked first; a handled one returns its result at once, S_OK
    // consuming the command and S_FALSE letting Outlook go on with it.
    if (const std::optional<HRESULT> outlook = HandleOutlookCommand(*this, callback, cmdid)) return *outlook;

    const std::optional<Command> command = state_.commands.commandOf(cmdid);
    // An id this window did not install is left to Outlook.
    if (!command) return S_FALSE;
    switch (*command) {
        case Command::Encrypt: RunEncrypt(*this, callback); break;
        case Command::ChangeOptions: RunChangeOptions(*this, callback); break;
        case Command::EncryptNext: RunEncryptNext(*this, callback); break;
        case Command::Decrypt: RunDecrypt(*this, callback); break;
        case Command::SendContact: RunSendContactInformation(*this); break;
        case Command::SendTobrin: RunSendTobrin(); break;
        case Command::DefaultOptions:
            // Only a saved change under Word needs a refresh, since only then were the toggles
            // reset.
            if (RunDefaultOptions(*this) == 1 && WordEditorInForce()) InitMenu(callback);
            break;
        case Command::Help: RunHelp(); break;
        case Command::About: RunAbout(); break;
    }
    // Every own command reports S_OK, whether it was cancelled or not.
    return S_OK;
}

}  // namespace selvane::mailward
