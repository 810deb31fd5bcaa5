// The Decrypt command: decrypt the one selected (or open) message in place.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::receive {

// Every outcome is shown to the user; the caller sets the decrypting flag.
void DecryptSelectedMessage(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::receive
