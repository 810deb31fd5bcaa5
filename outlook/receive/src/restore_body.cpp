// A decrypted body back into the message in the format it came in: rich text
// into the compressed RTF property; HTML and plain text into their own
// properties, or, for the Outlook versions that show rich text, as rich text
// that carries the HTML.
#include <fstream>
#include <iterator>

#include "messages.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/rtf/html_to_rtf.h"

namespace selvane::mailreceive {

namespace {

struct Codes {
    const char* stream;
    const char* wrapper;
    const char* sync;
};
constexpr Codes kRtfCodes{"314", "315", "315.1"};
constexpr Codes kConvertedCodes{"314.1", "314.2", "314.2.1"};

bool Fail(DecryptionRun& run, const std::string& code) {
    Show(PlainError(code), ui::Icon::Error, run.owner());
    return false;
}

bool WriteAll(IStream* stream, const std::string& bytes) {
    if (FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr))) return false;
    ULONG written = 0;
    const ULONG size = static_cast<ULONG>(bytes.size());
    if (size > 0 && (FAILED(stream->Write(bytes.data(), size, &written)) || written != size)) return false;
    return SUCCEEDED(stream->SetSize(ULARGE_INTEGER{size}));
}

IStream* OpenForWriting(IMessage* message, ULONG tag) {
    LPUNKNOWN opened = nullptr;
    if (FAILED(message->OpenProperty(tag, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &opened))) return nullptr;
    return static_cast<IStream*>(opened);
}

// Rich text into PR_RTF_COMPRESSED; the plain body follows from it.
bool WriteRichText(DecryptionRun& run, IMessage* message, const std::string& rtf, const Codes& codes) {
    mapi::ComPtr<IStream> property(OpenForWriting(message, PR_RTF_COMPRESSED));
    if (!property) return Fail(run, codes.stream);
    mapi::ComPtr<IStream> wrapper;
    if (FAILED(WrapCompressedRTFStream(property.get(), MAPI_MODIFY, wrapper.put())) || !wrapper ||
        !WriteAll(wrapper.get(), rtf) || FAILED(wrapper->Commit(STGC_DEFAULT))) {
        return Fail(run, codes.wrapper);
    }
    BOOL updated = FALSE;
    if (FAILED(RTFSync(message, RTF_SYNC_RTF_CHANGED | RTF_SYNC_BODY_CHANGED, &updated))) {
        return Fail(run, codes.sync);
    }
    return true;
}

bool WriteText(DecryptionRun& run, IMessage* message, ULONG tag, const std::string& text, const char* code) {
    mapi::ComPtr<IStream> stream(OpenForWriting(message, tag));
    if (!stream || !WriteAll(stream.get(), text) || FAILED(stream->Commit(STGC_DEFAULT))) return Fail(run, code);
    return true;
}

// Plain text marked up for the converter: every line ends in a line break tag.
std::string MarkLineBreaks(const std::string& text) {
    std::string marked;
    marked.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        marked.append(text, start, end - start);
        marked += "<BR>";
        start = end;
    }
    return marked;
}

// HTML (or marked-up text) as rich text; the input as it is when it has a
// "<" without a ">" after it, as the converter leaves it.
std::string AsRichText(const std::string& html) {
    std::string rtf;
    rtf::ConvertHtmlToRtf(html, 0, rtf);
    return rtf;
}

}  // namespace

int RestoreBody(DecryptionRun& run, IMessage* message, const std::string& decryptedPath, const std::string& extension,
                int depth) {
    std::string content;
    {
        std::ifstream file(decryptedPath, std::ios::binary);
        if (!file) {
            Fail(run, "318");
            return kFailed;
        }
        content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const bool showsRichText = run.settings.outlookMajorVersion == 10 || run.settings.outlookMajorVersion == 11;
    bool ok = false;
    if (extension == ".RTF") {
        ok = WriteRichText(run, message, content, kRtfCodes);
    } else if (extension == ".HTML" || extension == ".HTM") {
        ok = showsRichText ? WriteRichText(run, message, AsRichText(content), kConvertedCodes)
                           : WriteText(run, message, PR_BODY_HTML, content, "316");
    } else if (extension == ".TXT" && showsRichText) {
        ok = WriteRichText(run, message, AsRichText(MarkLineBreaks(content)), kConvertedCodes);
    } else {
        ok = WriteText(run, message, PR_BODY, content, "317");
    }
    if (!ok) return kFailed;
    if (depth == 1) run.state.cachedDecryptedBody = kDecryptedBodyText;
    return kDone;
}

}  // namespace selvane::mailreceive
