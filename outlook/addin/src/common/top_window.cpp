/*
 * Asks Outlook's callback for its window, giving null without a callback or on failure.
 */
#include "common/top_window.h"

namespace selvane::mailward {

HWND TopWindow(LPEXCHEXTCALLBACK callback) {
    HWND window = nullptr;
    if (callback == nullptr || FAILED(callback->GetWindow(&window))) return nullptr;
    return window;
}

}  // namespace selvane::mailward
