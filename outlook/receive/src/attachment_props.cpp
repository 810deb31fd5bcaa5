/*
 * Reads and writes attachment properties for the decryption code. ReadAttachmentInfo fetches an
 * attachment's method and file names, and fileName picks which name to use. The string helpers
 * split names at the last dot and upper-case them. AttachFile creates a by-value attachment from a
 * file on disk: it streams the file into PR_ATTACH_DATA_BIN and commits it, then sets the method,
 * rendering position and short name, and saves. Any failed step returns false.
 */
#include "attachment_props.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// The text is taken only when the value came back under the requested tag. A value that failed
// carries a PT_ERROR tag, and its union would otherwise be read as a string pointer.
std::optional<std::string> TextOf(const SPropValue& value, ULONG tag) {
    if (value.ulPropTag != tag || value.Value.lpszA == nullptr) return std::nullopt;
    return std::string(value.Value.lpszA);
}

// Copies in 128-byte chunks. A short read means end of file or a read error, and ferror tells the
// two apart. A partial write counts as failure. An empty file writes nothing and succeeds.
bool CopyFileToStream(const std::string& path, IStream* stream) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    char buffer[128];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got > 0) {
            ULONG written = 0;
            if (FAILED(stream->Write(buffer, static_cast<ULONG>(got), &written)) || written != got) return false;
        }
        if (got < sizeof buffer) return std::ferror(file.get()) == 0;
    }
}

}  // namespace

std::optional<std::string> AttachmentInfo::fileName() const {
    // An empty long name falls back to the short name.
    if (longName && !longName->empty()) return longName;
    if (shortName) return shortName;
    return std::nullopt;
}

bool ReadAttachmentInfo(IAttach* attachment, AttachmentInfo& info) {
    SizedSPropTagArray<6> tags{6, {PR_ATTACH_METHOD, PR_ATTACH_TAG, PR_RENDERING_POSITION, PR_ATTACH_FILENAME,
                                         PR_ATTACH_LONG_FILENAME, PR_DISPLAY_NAME}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    const HRESULT hr = attachment->GetProps(AsTagArray(tags), 0, &count, &values);
    // MAPI_W_ERRORS_RETURNED is accepted because missing properties come back as per-tag error
    // values. A null array or fewer than six values cannot be indexed below, so those cases fail.
    if ((hr != S_OK && hr != MAPI_W_ERRORS_RETURNED) || values == nullptr || count < 6) {
        MAPIFreeBuffer(values);
        return false;
    }
    // info is reset first, so a method left absent by this call does not keep a previous call's
    // value.
    info = AttachmentInfo{};
    if (values[0].ulPropTag == PR_ATTACH_METHOD) info.method = values[0].Value.l;
    info.shortName = TextOf(values[3], PR_ATTACH_FILENAME);
    info.longName = TextOf(values[4], PR_ATTACH_LONG_FILENAME);
    MAPIFreeBuffer(values);
    return true;
}

std::string ExtensionOf(const std::string& name) {
    // The extension keeps its dot: "a.b.qrn" gives ".qrn", and a name without a dot gives an empty
    // string.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string StemOf(const std::string& name) {
    // "a.b.qrn" gives "a.b", and a name without a dot is returned whole.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Upper(std::string text) {
    // Each character goes through unsigned char because toupper with a negative char value is
    // undefined.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool AttachFile(IMessage* message, const std::string& path, const std::string& fileName) {
    mapi::ComPtr<IAttach> attachment;
    ULONG number = 0;
    if (FAILED(message->CreateAttach(nullptr, 0, &number, attachment.put())) || !attachment) return false;
    LPUNKNOWN opened = nullptr;
    if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &opened)) ||
        opened == nullptr) {
        return false;
    }
    // The property was opened as IID_IStream, so the cast matches the interface requested.
    mapi::ComPtr<IStream> data(static_cast<IStream*>(opened));
    if (!CopyFileToStream(path, data.get()) || FAILED(data->Commit(STGC_DEFAULT))) return false;
    // A local copy supplies the non-const buffer that lpszA needs, and it stays alive until
    // SetProps returns.
    std::string name = fileName;
    SPropValue props[3] = {};
    props[0].ulPropTag = PR_ATTACH_METHOD;
    props[0].Value.l = ATTACH_BY_VALUE;
    props[1].ulPropTag = PR_RENDERING_POSITION;
    // A rendering position of -1 marks an attachment that is not placed within the body text.
    props[1].Value.l = -1;
    props[2].ulPropTag = PR_ATTACH_FILENAME;
    props[2].Value.lpszA = name.data();
    if (FAILED(attachment->SetProps(3, props, nullptr))) return false;
    // KEEP_OPEN_READWRITE saves the changes and leaves the attachment open for further writes.
    return SUCCEEDED(attachment->SaveChanges(KEEP_OPEN_READWRITE));
}

}  // namespace selvane::mailreceive
