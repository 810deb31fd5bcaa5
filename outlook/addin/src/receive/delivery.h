// A newly delivered message under Outlook 2002: mark it in its folder when it
// carries an encrypted attachment.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward::receive {

// Until it is built it answers E_NOTIMPL and marks nothing.
HRESULT MarkDeliveredEncryptedMessage(LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::receive
