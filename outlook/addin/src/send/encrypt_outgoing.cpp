#include "send/encrypt_outgoing.h"

namespace selvane::mailward::send {

// Not built yet.
HRESULT EncryptOutgoingMessage(ExtensionObject&, LPEXCHEXTCALLBACK) { return E_NOTIMPL; }

}  // namespace selvane::mailward::send
