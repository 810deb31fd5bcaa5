// New mail: under Outlook 2002 a delivered message with an encrypted
// attachment is marked in its folder; then the new-mail flag is set (the next
// read window leaves the message alone unless Outlook is 2003). Nothing while
// a decryption runs.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::receive {

void OnDelivery(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::receive
