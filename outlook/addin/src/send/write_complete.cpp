#include "send/write_complete.h"

#include "extension/extension_object.h"
#include "send/encrypt_outgoing.h"

namespace selvane::mailward::send {

HRESULT OnWriteComplete(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, ULONG flags) {
    const ExtensionState& state = extension.state();
    // Only a compose note's successful write during a submit is encrypted;
    // saving a draft changes nothing.
    if (state.context != EECONTEXT_SENDNOTEMESSAGE || flags == EEME_COMPLETE_FAILED || state.submitting != 1) {
        return S_FALSE;
    }
    if (state.message.encrypt != 1 && state.message.optionsSet != 1) return S_FALSE;
    return EncryptOutgoingMessage(extension, callback);
}

}  // namespace selvane::mailward::send
