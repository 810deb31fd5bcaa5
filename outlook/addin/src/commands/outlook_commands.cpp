// Outlook's own commands that the add-in watches: opening a compose window
// (to hand it the encrypt-next state) and closing (to free cached data).
#include "commands/command_handlers.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "options/options_store.h"
#include "send/reply_warning.h"

namespace selvane::mailward {

namespace {

bool NoticeWithoutWord(const ExtensionState& state) {
    const AddinState& addin = Addin();
    return state.defaults.showEncryptWarning == 1 && state.defaults.encrypt == 1 && addin.versionFound == 1 &&
           addin.preferenceRead == 1;
}

// With Word as editor the next compose window cannot show our toolbar, so the
// window's encrypt-next toggle is handed over to it and starts afresh.
void HandOverEncryptNext(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, int& toggle) {
    ExtensionState& state = extension.state();
    if (toggle == 1 && state.defaults.showEncryptWarning == 1) OfferEncryptNotice(extension);
    Addin().encryptNextHandOver = toggle;
    toggle = state.defaults.encrypt;
    extension.InitMenu(callback);
}

void PrepareComposeWindow(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, int& toggle) {
    ExtensionState& state = extension.state();
    ReadDefaults(state.defaults);
    if (WordEditorInForce()) {
        HandOverEncryptNext(extension, callback, toggle);
    } else if (NoticeWithoutWord(state)) {
        OfferEncryptNotice(extension);
    }
}

}  // namespace

std::optional<HRESULT> HandleOutlookCommand(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, UINT command) {
    ExtensionState& state = extension.state();
    const WindowKind kind = extension.windowKind();
    switch (command) {
        case EECMDID_ComposeNew:
        case EECMDID_ComposeNewMessage:
            if (kind != WindowKind::Main) return std::nullopt;
            Addin().pendingComposeMarker = kComposeForNew;
            PrepareComposeWindow(extension, callback, state.explorerEncryptNext);
            return S_FALSE;
        case EECMDID_ComposeReply:
        case EECMDID_ComposeReplyAll:
        case EECMDID_ComposeForward:
            if (kind != WindowKind::Main && kind != WindowKind::Read) return std::nullopt;
            Addin().pendingComposeMarker = kComposeForReply;
            // Declined: the command is consumed and no window opens.
            if (send::ConfirmReplyOrForward(extension, callback, command) == S_FALSE) return S_OK;
            PrepareComposeWindow(extension, callback,
                                 kind == WindowKind::Main ? state.explorerEncryptNext : state.readEncryptNext);
            return S_FALSE;
        case EECMDID_FileExit:
            Receiving().freeDecryptionCaches();
            return S_FALSE;
        case EECMDID_SystemClose:
            if (kind == WindowKind::Read) {
                Receiving().freeCachedDecryptedBody();
                return S_FALSE;
            }
            if (kind == WindowKind::Main) {
                Receiving().freeDecryptionCaches();
                return S_FALSE;
            }
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace selvane::mailward
