// The window that stands for "the top window" when a dialog of the sending or
// receiving side needs an owner and Outlook's callback offers none of its own.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {

// Every Outlook window here is a top-level window of its own, and the one the
// user acted in is the callback's; null when the callback has no window (the
// session, property sheets).
HWND TopWindow(LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward
