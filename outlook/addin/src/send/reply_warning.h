// The question before replying to or forwarding a message that is still
// encrypted (the mail trail would be lost).
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::send {

// For Outlook's reply (154, 155) and forward (156) commands. S_OK: go on;
// S_FALSE: the user answered No and the command is consumed.
HRESULT ConfirmReplyOrForward(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, UINT command);

}  // namespace selvane::mailward::send
