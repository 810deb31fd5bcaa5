// Install: whether the object takes part in a window context, and the state
// it starts with there.
#include "common/messages.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "extension/load_semaphores.h"
#include "extension/modeless_handler.h"
#include "extension/outlook_version.h"
#include "options/options_store.h"
#include "options/warning_notices.h"

namespace selvane::mailward {

namespace {

// Install answers S_FALSE for any context not listed here, so the object stays out of that window.
// Only these seven contexts reach installAccepted.
bool AcceptedContext(ULONG context) {
    switch (context) {
        case EECONTEXT_SESSION:
        case EECONTEXT_VIEWER:
        case EECONTEXT_SENDNOTEMESSAGE:
        case EECONTEXT_READNOTEMESSAGE:
        case EECONTEXT_SENDPOSTMESSAGE:
        case EECONTEXT_READPOSTMESSAGE:
        case EECONTEXT_PROPERTYSHEETS: return true;
        default: return false;
    }
}

}  // namespace

// The steps run in a fixed order. If the version cannot be read, error 104 is shown and the load
// semaphore is held, so FailedLoadSemaphoreExists is true for every later window. The instance
// check runs before the failed-load check, so anotherInstance and the handle are recorded even for
// a window that is then refused.
HRESULT ExtensionObject::Install(LPEXCHEXTCALLBACK callback, ULONG context, ULONG) {
    AddinState& addin = Addin();
    const std::optional<std::string> version = OutlookVersionText();
    if (!version) {
        ShowMessage("An Error occurred while loading Selvane. Selvane failed to determine Outlook version. Error 104",
                    ui::Icon::Error);
        HoldFailedLoadSemaphore();
        return S_FALSE;
    }
    addin.outlookMajorVersion = OutlookMajorVersion(*version);
    state_.outlookVersionText = version;

    InstanceCheck instance = CheckInstanceSemaphore();
    state_.anotherInstance = instance.anotherInstance ? 1 : 0;
    state_.instanceSemaphore = std::move(instance.handle);

    // A failed load earlier in this process keeps every later window out.
    if (FailedLoadSemaphoreExists()) return S_FALSE;

    // Any exception from the preference read or from installAccepted becomes S_FALSE, so the
    // window is refused instead of the exception reaching Outlook.
    try {
        state_.context = context;
        // The context is stored and the editor preference is refreshed for every context, before
        // the acceptance test, so the add-in-wide Word-editor flag is updated even by refused
        // windows.
        addin.versionFound = ReadEditorPreference(version, state_.editorFormat);
        if (!AcceptedContext(context)) return S_FALSE;
        // Only a send-note window takes the pending marker. It leaves kComposeTaken behind, so the
        // next compose window does not take the same marker.
        if (context == EECONTEXT_SENDNOTEMESSAGE) {
            state_.composeMarker = addin.pendingComposeMarker;
            addin.pendingComposeMarker = kComposeTaken;
        }
        return installAccepted(callback);
    } catch (...) {
        return S_FALSE;
    }
}

HRESULT ExtensionObject::installAccepted(LPEXCHEXTCALLBACK callback) {
    AddinState& addin = Addin();
    switch (state_.context) {
        case EECONTEXT_SENDNOTEMESSAGE:
        case EECONTEXT_SENDPOSTMESSAGE:
            ReadDefaults(state_.defaults);
            DeriveMessageOptions(state_.message, state_.defaults);
            // For own mail, encrypt is cleared on the message, the defaults and the hand-over
            // flag. Because the hand-over flag is cleared, the Word-editor rule on the next line
            // also yields 0.
            if (state_.composeMarker == kComposeForOwnMail) {
                // The add-in's own mails (contact details, invitations) go out plain.
                state_.message.encrypt = 0;
                state_.defaults.encrypt = 0;
                addin.encryptNextHandOver = 0;
            }
            // When the Word editor is in force, the message's encrypt follows only the hand-over
            // flag: 1 gives 1, and any other value gives 0, whatever DeriveMessageOptions set.
            if (WordEditorInForce()) state_.message.encrypt = addin.encryptNextHandOver == 1 ? 1 : 0;
            break;
        case EECONTEXT_VIEWER:
            ReadDefaults(state_.defaults);
            DeriveMessageOptions(state_.message, state_.defaults);
            if (WordEditorInForce()) state_.explorerEncryptNext = state_.defaults.encrypt;
            // The warning appears at most once per add-in, because wordWarningShown is set after
            // it. The dialog gets the address of showWordWarning so it can change that default.
            if (addin.wordWarningShown == 0 && WordEditorInForce() && state_.defaults.showWordWarning == 1) {
                WordWarningDialog(&state_.defaults.showWordWarning).DoModal();
                addin.wordWarningShown = 1;
            }
            break;
        case EECONTEXT_READNOTEMESSAGE:
        case EECONTEXT_READPOSTMESSAGE:
            ReadDefaults(state_.defaults);
            DeriveMessageOptions(state_.message, state_.defaults);
            if (WordEditorInForce()) state_.readEncryptNext = state_.defaults.encrypt;
            break;
        default: break;
    }
    // Session and property-sheet contexts take the default branch and still register.
    registerModeless(callback);
    return S_OK;
}

// The handler is created once per object and kept even when there is no callback or registration
// fails. Registration is attempted only while no callback is held, so repeated calls do not
// register twice.
void ExtensionObject::registerModeless(LPEXCHEXTCALLBACK callback) {
    if (state_.modelessHandler == nullptr) state_.modelessHandler = new ModelessHandler;
    if (callback == nullptr || state_.modelessCallback != nullptr) return;
    // On failure the out-parameter is reset to null, so a later call can try again.
    if (FAILED(callback->RegisterModeless(state_.modelessHandler, &state_.modelessCallback))) {
        state_.modelessCallback = nullptr;
    }
}

}  // namespace selvane::mailward
