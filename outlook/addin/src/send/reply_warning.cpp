#include "send/reply_warning.h"

namespace selvane::mailward::send {

// Not built yet.
HRESULT ConfirmReplyOrForward(ExtensionObject&, LPEXCHEXTCALLBACK, UINT) { return E_NOTIMPL; }

}  // namespace selvane::mailward::send
