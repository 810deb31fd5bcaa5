/*
 * Connects Outlook's reply and forward commands to the sending library's confirmation, passing it
 * the Outlook version, DefaultDecrypt, the editor in force and the top window.
 */
#include "send/reply_warning.h"

#include "common/top_window.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "selvane/mailward/encrypt_on_send.h"

namespace selvane::mailward::send {

HRESULT ConfirmReplyOrForward(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, UINT command) {
    // The body the decryption kept tells of a message that was encrypted.
    const std::optional<std::string>& cached = Receiving().cachedDecryptedBody;
    // When no body is cached, a null pointer is passed rather than an empty string.
    const bool goOn = mailsend::ConfirmReplyOrForward(callback, command, Addin().outlookMajorVersion,
                                                      extension.state().defaults.decrypt,
                                                      cached ? &*cached : nullptr, WordEditorInForce(),
                                                      TopWindow(callback));
    // true maps to S_OK so the command runs; false maps to S_FALSE.
    return goOn ? S_OK : S_FALSE;
}

}  // namespace selvane::mailward::send
