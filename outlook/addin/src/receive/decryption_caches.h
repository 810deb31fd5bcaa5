// The add-in-wide caches of the decryption code (remembered entry, decrypted
// bodies, passwords that opened files), freed when Outlook exits or a read
// window closes.
#pragma once

#include "selvane/mapi/hresult.h"

namespace selvane::mailward::receive {

// Everything, on exit or when the main window closes. E_NOTIMPL until built.
HRESULT FreeDecryptionCaches();
// The decrypted body of the message in a closing read window. E_NOTIMPL until built.
HRESULT FreeCachedDecryptedBody();

}  // namespace selvane::mailward::receive
