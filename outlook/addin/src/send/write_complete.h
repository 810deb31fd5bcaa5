// The send side of the message events: after Outlook wrote a message that
// is being submitted, encrypt it when its window's options ask for it.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::send {

// S_FALSE lets Outlook send; a failure (E_ABORT) stops the send.
HRESULT OnWriteComplete(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, ULONG flags);

}  // namespace selvane::mailward::send
