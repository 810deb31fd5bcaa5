/*
 * Overwrites a string's bytes in place, then empties it.
 */
#include "selvane/engine/wipe_text.h"

#include "crypto.h"

namespace selvane::engine {

void wipeText(std::string& text) {
    detail::wipe(text.data(), text.size());
    text.clear();
}

}  // namespace selvane::engine
