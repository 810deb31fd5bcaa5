// What the receiving library is handed on every call besides the process's
// decryption state (`Receiving()`, extension/addin_state.h): the settings
// made from the extension object that calls.
#pragma once

#include "selvane/mailward/receive_state.h"

namespace selvane::mailward {
class ExtensionObject;
}

namespace selvane::mailward::receive {

// Context, Outlook version, the object's DefaultDecrypt, the top window and
// the "Selvane - Password Protected Email" dialog.
mailreceive::ReceiveSettings SettingsFor(const ExtensionObject& extension, LPEXCHEXTCALLBACK callback);

}  // namespace selvane::mailward::receive
