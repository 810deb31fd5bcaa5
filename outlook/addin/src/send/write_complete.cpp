#include "send/write_complete.h"

#include "common/top_window.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "selvane/mailward/encrypt_on_send.h"

namespace selvane::mailward::send {

namespace {

mailsend::MessageOptions SendOptions(const OptionsRecord& message) {
    return {message.encrypt,     message.optionsSet, message.boundToComputers, message.addPassword,
            message.attachments, message.body,       message.days};
}

}  // namespace

HRESULT OnWriteComplete(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, ULONG flags) {
    ExtensionState& state = extension.state();
    AddinState& addin = Addin();
    mailsend::SendSettings settings;
    settings.context = state.context;
    settings.options = SendOptions(state.message);
    settings.outlookMajorVersion = addin.outlookMajorVersion;
    settings.wordEditorInForce = WordEditorInForce();
    settings.topWindow = TopWindow(callback);
    settings.pendingComposeMarker = &addin.pendingComposeMarker;
    // The library checks the context, the write, the submit and the options
    // itself, so a draft save passes through unchanged.
    return mailsend::OnWriteComplete(callback, flags, state.send, settings);
}

}  // namespace selvane::mailward::send
