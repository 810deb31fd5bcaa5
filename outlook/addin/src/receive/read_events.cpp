#include "receive/read_events.h"

namespace selvane::mailward::receive {

// Not built yet.
HRESULT OnRead(ExtensionObject&, LPEXCHEXTCALLBACK) { return E_NOTIMPL; }

}  // namespace selvane::mailward::receive
