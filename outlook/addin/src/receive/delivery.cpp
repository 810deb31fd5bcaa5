#include "receive/delivery.h"

namespace selvane::mailward::receive {

// Not built yet.
HRESULT MarkDeliveredEncryptedMessage(LPEXCHEXTCALLBACK) { return E_NOTIMPL; }

}  // namespace selvane::mailward::receive
