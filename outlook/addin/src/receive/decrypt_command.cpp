/*
 * Forwards the Decrypt command to the library's DecryptSelectedMessage, passing Receiving() and
 * the settings SettingsFor builds for this extension and callback.
 */
#include "receive/decrypt_command.h"

#include "extension/addin_state.h"
#include "receive/receive_settings.h"
#include "selvane/mailward/decrypt.h"

namespace selvane::mailward::receive {

void DecryptSelectedMessage(ExtensionObject& extension, LPEXCHEXTCALLBACK callback) {
    mailreceive::DecryptSelectedMessage(callback, Receiving(), SettingsFor(extension, callback));
}

}  // namespace selvane::mailward::receive
