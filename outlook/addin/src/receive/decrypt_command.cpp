#include "receive/decrypt_command.h"

namespace selvane::mailward::receive {

// Not built yet.
HRESULT DecryptSelectedMessage(ExtensionObject&, LPEXCHEXTCALLBACK) { return E_NOTIMPL; }

}  // namespace selvane::mailward::receive
