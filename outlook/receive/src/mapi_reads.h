// Small reads from MAPI objects that several steps share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::mailreceive {

// A property's value; `hr` gets GetProps' answer (a missing value is no failure).
std::optional<LONG> ReadLong(IMAPIProp* object, ULONG tag, HRESULT& hr);
std::optional<std::vector<BYTE>> ReadBinary(IMAPIProp* object, ULONG tag, HRESULT& hr);
std::optional<std::string> ReadString(IMAPIProp* object, ULONG tag, HRESULT& hr);

// The message's text body: PR_BODY_HTML, else PR_BODY; nothing when neither opens.
std::optional<std::string> ReadTextBody(IMessage* message);

// Opens an entry through the store (folders) or the session (messages).
template <class Opener>
HRESULT OpenById(Opener* opener, const std::vector<BYTE>& id, ULONG flags, LPUNKNOWN* object) {
    ULONG type = 0;
    std::vector<BYTE> copy = id;
    return opener->OpenEntry(static_cast<ULONG>(copy.size()), reinterpret_cast<LPENTRYID>(copy.data()), nullptr,
                             flags, &type, object);
}

}  // namespace selvane::mailreceive
