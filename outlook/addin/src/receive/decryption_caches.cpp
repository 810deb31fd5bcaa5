#include "receive/decryption_caches.h"

namespace selvane::mailward::receive {

// Not built yet: there are no caches to free until decryption exists.
HRESULT FreeDecryptionCaches() { return E_NOTIMPL; }
HRESULT FreeCachedDecryptedBody() { return E_NOTIMPL; }

}  // namespace selvane::mailward::receive
