// Opening a message in a read window: decrypt it there when DefaultDecrypt is on.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::receive {

// S_FALSE when nothing was done or all is finished; a failing MAPI call's
// result otherwise.
HRESULT OnRead(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::receive
