// Encrypting an outgoing message while Outlook sends it, and the question
// before replying to or forwarding a message that is still encrypted. The
// extension object forwards its message events here with its state.
#pragma once

#include <optional>
#include <string>

#include "selvane/mailward/send_state.h"

namespace selvane::mailsend {

// OnSubmit: marks the send in progress; returns S_FALSE.
HRESULT OnSubmit(SendState& state);
// OnSubmitComplete: the send is over.
void OnSubmitComplete(SendState& state);

// OnWriteComplete: encrypts the message when a submit is in progress in a
// compose note and the options ask for it. S_FALSE lets Outlook send (the
// message rewritten, or unchanged when no recipient matched); E_ABORT stops
// the send after one message (or none, when the user cancelled).
HRESULT OnWriteComplete(IExchExtCallback* callback, ULONG flags, SendState& state, const SendSettings& settings);

// The notice that replaces an encrypted message's body.
inline constexpr const char* kEncryptedNotice =
    "You have been sent a message that has been encrypted by Selvane. To decrypt, please select the "
    "'Selvane Decrypt' icon from Outlook or double-click on the attached qrn file(s).";

// The password dialog's outcome.
struct PasswordChoice {
    bool cancelled = false;  // Cancel at the first showing: the send stops
    std::string password;    // empty after SKIP or a later Cancel
};
PasswordChoice AskSendPassword(ui::Window* owner);

// Reply (154, 155) and forward (156): true to let Outlook go on, false when
// the user answered No (the command is then consumed). `cachedDecryptedBody`
// is the decrypted body kept by the decrypt side, when any.
bool ConfirmReplyOrForward(IExchExtCallback* callback, UINT command, int outlookMajorVersion, int defaultDecrypt,
                           const std::string* cachedDecryptedBody, bool wordEditorInForce = false,
                           HWND topWindow = nullptr);

}  // namespace selvane::mailsend
