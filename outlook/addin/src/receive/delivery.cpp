/*
 * Hands Outlook's new-mail event to the receiving library, with the shared decryption state and
 * settings from the calling object.
 */
#include "receive/delivery.h"

#include "extension/addin_state.h"
#include "receive/receive_settings.h"
#include "selvane/mailward/decrypt.h"

namespace selvane::mailward::receive {

void OnDelivery(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    mailreceive::OnDelivery(callback, Receiving(), SettingsFor(extension, callback));
}

}  // namespace selvane::mailward::receive
