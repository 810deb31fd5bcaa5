/*
 * Reads single MAPI properties into std::optional values, and a message's body out of its streams.
 * WithProp asks GetProps for one tag and hands the value to a callback only when exactly one value
 * came back under that same tag. So a property that is absent, or that comes back with another
 * type, gives an empty optional, while `hr` still carries GetProps' own result. ReadTextBody tries
 * the HTML body stream before the plain one.
 */
#include "mapi_reads.h"

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"

namespace selvane::mailreceive {

namespace {

// Runs `take` on the value when GetProps gives the property with its type.
template <class Take>
void WithProp(IMAPIProp* object, ULONG tag, HRESULT& hr, Take take) {
    // A one-entry tag array, so GetProps fills at most one value.
    SizedSPropTagArray<1> tags{1, {tag}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    hr = object->GetProps(AsTagArray(tags), 0, &count, &values);
    // An absent property comes back with a different type in its tag, so the tag comparison rather
    // than `hr` decides whether there is a value.
    if (SUCCEEDED(hr) && values != nullptr && count == 1 && values[0].ulPropTag == tag) take(values[0]);
    // Freed on every path; each callback copies out what it needs before this.
    MAPIFreeBuffer(values);
}

std::optional<std::string> ReadStream(IMessage* message, ULONG tag) {
    LPUNKNOWN opened = nullptr;
    // Opened with no flags, for reading only; a message without this body property fails here and
    // yields no value.
    if (FAILED(message->OpenProperty(tag, &IID_IStream, 0, 0, &opened)) || opened == nullptr) return std::nullopt;
    mapi::ComPtr<IStream> stream(static_cast<IStream*>(opened));
    std::vector<BYTE> bytes;
    if (FAILED(mapi::readWholeStream(stream.get(), bytes))) return std::nullopt;
    // The bytes are copied as they are, so the string may hold NULs or any encoding the stream
    // used.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<LONG> ReadLong(IMAPIProp* object, ULONG tag, HRESULT& hr) {
    std::optional<LONG> out;
    WithProp(object, tag, hr, [&](const SPropValue& v) { out = v.Value.l; });
    return out;
}

std::optional<std::vector<BYTE>> ReadBinary(IMAPIProp* object, ULONG tag, HRESULT& hr) {
    std::optional<std::vector<BYTE>> out;
    WithProp(object, tag, hr, [&](const SPropValue& v) {
        const BYTE* bytes = v.Value.bin.lpb;
        // Copies exactly cb bytes; a present but zero-length property still gives a value, an
        // empty vector.
        out = std::vector<BYTE>(bytes, bytes + v.Value.bin.cb);
    });
    return out;
}

std::optional<std::string> ReadString(IMAPIProp* object, ULONG tag, HRESULT& hr) {
    std::optional<std::string> out;
    WithProp(object, tag, hr, [&](const SPropValue& v) {
        // A null string pointer leaves the result empty even though GetProps returned the
        // property.
        if (v.Value.lpszA != nullptr) out = std::string(v.Value.lpszA);
    });
    return out;
}

std::optional<std::string> ReadTextBody(IMessage* message) {
    // HTML wins whenever its stream opens and reads, even when it is empty.
    if (std::optional<std::string> html = ReadStream(message, PR_BODY_HTML)) return html;
    return ReadStream(message, PR_BODY);
}

}  // namespace selvane::mailreceive
