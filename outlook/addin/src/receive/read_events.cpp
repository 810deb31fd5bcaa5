/*
 * Passes a read event to the receiving library with the shared decryption state and this object's
 * settings, and returns its result unchanged.
 */
#include "receive/read_events.h"

#include "extension/addin_state.h"
#include "receive/receive_settings.h"
#include "selvane/mailward/decrypt.h"

namespace selvane::mailward::receive {

HRESULT OnRead(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    return mailreceive::OnRead(callback, Receiving(), SettingsFor(extension, callback));
}

}  // namespace selvane::mailward::receive
