// The send side of the message events: the extension object's state and the
// add-in-wide facts handed to the sending library, which encrypts the message
// Outlook is about to send when its window's options ask for it.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::send {

// S_FALSE lets Outlook send (rewritten, or unchanged when nothing was asked
// for or nobody matched); E_ABORT stops the send.
HRESULT OnWriteComplete(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, ULONG flags);

}  // namespace selvane::mailward::send
