/*
 * Holds the one process-wide AddinState, created on first use, and two reads of it.
 */
#include "extension/addin_state.h"

namespace selvane::mailward {

AddinState& Addin() {
    static AddinState state;
    return state;
}

// receive is created with AddinState, so this dereference has an object.
mailreceive::ReceiveState& Receiving() { return *Addin().receive; }

bool WordEditorInForce() {
    const AddinState& addin = Addin();
    // A failed version or preference read makes this false even when wordEditor is 1.
    return addin.versionFound == 1 && addin.preferenceRead == 1 && addin.wordEditor == 1;
}

}  // namespace selvane::mailward
