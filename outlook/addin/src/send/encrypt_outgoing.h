// Rewrites the message of a compose window for its recipients' computers
// (and/or a password) before Outlook sends it.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::send {

// Called only when the window's options ask for encryption. S_FALSE lets
// Outlook send (the message rewritten, or unchanged when nobody matched);
// E_ABORT stops the send. Until the encryption is built it answers
// E_NOTIMPL, which stops the send rather than let the message out plain.
HRESULT EncryptOutgoingMessage(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::send
