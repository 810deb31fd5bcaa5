// The body of a message being encrypted: written to a file, encrypted into
// the attachment MessageBody<ext>.qrn, and replaced by the notice.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "attach_file.h"
#include "messages.h"
#include "property_streams.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"
#include "send_run.h"
#include "working_folder.h"

namespace selvane::mailsend {

namespace {

// What one body reader found. bytes and extension mean something only when failed is false.
struct Body {
    std::vector<BYTE> bytes;
    std::string extension;  // ".rtf", ".html" or ".txt"; empty: no body
    bool failed = false;    // its message was shown
};

// Rich text first; "" extension when the message has none worth taking.
Body ReadRichText(SendRun& run, IMessage* message) {
    Body body;
    // No compressed RTF stream means no rich text, and the caller then tries HTML and plain text.
    mapi::ComPtr<IStream> compressed(OpenPropertyStream(message, PR_RTF_COMPRESSED, 0));
    if (!compressed) return body;
    mapi::ComPtr<IStream> plain;
    // The wrapper decompresses as it is read, so the bytes taken below are uncompressed RTF.
    if (FAILED(WrapCompressedRTFStream(compressed.get(), 0, plain.put())) || !plain) {
        ShowEncryptError("202.4", run.owner);
        body.failed = true;
        return body;
    }
    try {
        // Running out of memory while reading gets its own number, 202.5, apart from a failed
        // read.
        if (FAILED(mapi::readWholeStream(plain.get(), body.bytes))) {
            ShowEncryptError("202.4", run.owner);
            body.failed = true;
            return body;
        }
    } catch (const std::bad_alloc&) {
        ShowEncryptError("202.5", run.owner);
        body.failed = true;
        return body;
    }
    // Fewer than three bytes counts as no rich text, for example a one- or two-byte stream, and
    // the caller falls back to the text properties.
    if (body.bytes.size() >= 3) body.extension = ".rtf";
    return body;
}

// HTML, else plain text; an empty HTML body gives way to the plain one so no
// text leaves unencrypted.
Body ReadText(IMessage* message) {
    Body body;
    // HTML is tried before plain text. A property that is absent or empty moves on to the next
    // one; a failed Stat or short read stops with an error.
    for (const auto& [tag, extension] : {std::pair{PR_BODY_HTML, ".html"}, std::pair{PR_BODY, ".txt"}}) {
        mapi::ComPtr<IStream> stream(OpenPropertyStream(message, tag, 0));
        if (!stream) continue;
        STATSTG stat{};
        if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) {
            ShowEncryptError("202.1", nullptr);
            body.failed = true;
            return body;
        }
        std::vector<BYTE> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
        ULONG read = 0;
        // A single Read must deliver the whole size reported by Stat; a shorter read is a failure
        // and is not retried.
        if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read < bytes.size()) {
            ShowEncryptError("202.2", nullptr);
            body.failed = true;
            return body;
        }
        if (bytes.empty()) continue;
        body.bytes = std::move(bytes);
        body.extension = extension;
        return body;
    }
    return body;
}

// Takes a copy because zeros are overwritten. The result is true only when the bytes contain <BODY
// or <body in exactly that case, so <Body does not count.
bool LooksLikeHtml(std::vector<BYTE> copy) {
    std::replace(copy.begin(), copy.end(), BYTE{0}, BYTE{'a'});
    const std::string text(copy.begin(), copy.end());
    return text.find("<BODY") != std::string::npos || text.find("<body") != std::string::npos;
}

// The rich text becomes one zero byte, and the plain text follows it.
bool ClearRichText(IMessage* message, bool html) {
    // A modifying wrapper over the stream opened with MAPI_MODIFY compresses the single written
    // byte back into PR_RTF_COMPRESSED.
    mapi::ComPtr<IStream> stream(OpenPropertyStream(message, PR_RTF_COMPRESSED, MAPI_MODIFY));
    if (!stream) return false;
    mapi::ComPtr<IStream> writer;
    if (FAILED(WrapCompressedRTFStream(stream.get(), MAPI_MODIFY, writer.put())) || !writer) return false;
    const BYTE zero = 0;
    if (Overwrite(writer.get(), &zero, 1) != OverwriteStep::Done) return false;
    BOOL updated = FALSE;
    // RTF_SYNC_RTF_CHANGED brings the other body properties in line with the emptied rich text.
    if (FAILED(RTFSync(message, RTF_SYNC_RTF_CHANGED, &updated))) return false;
    if (!html) return true;
    // For an HTML body, the compressed RTF property is also deleted outright.
    SizedSPropTagArray<1> tags{1, {PR_RTF_COMPRESSED}};
    return SUCCEEDED(message->DeleteProps(AsTagArray(tags), nullptr));
}

// The numbered step that failed while the notice replaced the body, or "".
const char* WriteNotice(IMessage* message) {
    {
        // The body is first cut to one zero byte in its own scope, so that stream is released
        // before PR_BODY is opened again for the notice.
        mapi::ComPtr<IStream> emptied(OpenPropertyStream(message, PR_BODY, MAPI_CREATE | MAPI_MODIFY));
        const BYTE zero = 0;
        if (!emptied || Overwrite(emptied.get(), &zero, 1) != OverwriteStep::Done) return "202.9";
    }
    mapi::ComPtr<IStream> stream(OpenPropertyStream(message, PR_BODY, MAPI_MODIFY));
    if (!stream) return "202.9";
    const ULONG length = static_cast<ULONG>(std::strlen(kEncryptedNotice));
    // Each failing step of Overwrite maps to its own number: a failed Commit gives 202.11.3. The
    // final return covers any value outside these cases.
    switch (Overwrite(stream.get(), kEncryptedNotice, length)) {
        case OverwriteStep::Done: return "";
        case OverwriteStep::Seek: return "202.10";
        case OverwriteStep::Write: return "202.11.1";
        case OverwriteStep::SetSize: return "202.11.2";
        case OverwriteStep::Commit: return "202.11.3";
    }
    return "202.9";
}

// The plain body is written out and encrypted before anything in the message changes, so a failure
// up to that point leaves the message as it was.
bool EncryptBodySteps(SendRun& run, IMessage* message) {
    Body body = ReadRichText(run, message);
    if (body.failed) return false;
    const bool richText = !body.extension.empty();
    if (!richText) {
        body = ReadText(message);
        if (body.failed) return false;
        // A message with no body of any kind succeeds here: nothing is encrypted and no attachment
        // is added.
        if (body.extension.empty()) return true;
    }

    if (!EnterWorkingFolder(run.state)) {
        ShowEncryptError("202.6", run.owner);
        return false;
    }
    std::optional<UniqueFile> file = CreateUniqueFile(run.state.workingFolder, "MessageBody", body.extension);
    if (!file) {
        ShowEncryptError("202.6", run.owner);
        return false;
    }
    // The names are kept in the send state, such as MessageBody.html and MessageBody.html.qrn, or
    // MessageBody[1].html when the first name is taken.
    run.state.bodyFileName = file->name;
    run.state.encryptedBodyFileName = file->name + ".qrn";
    const std::string encryptedPath = file->path + ".qrn";
    std::vector<BYTE> content = body.bytes;
    // Text bodies are cut at their first zero byte, so a terminator is dropped. An empty result
    // counts as a write failure and gives 202.7.
    if (!richText) content.erase(std::find(content.begin(), content.end(), BYTE{0}), content.end());
    const bool written = !content.empty() && WriteBytes(file->fd.Get(), content);
    file->fd.Reset();
    if (!written) {
        ::unlink(file->path.c_str());
        ShowEncryptError("202.7", run.owner);
        return false;
    }

    // Computed from the unmodified bytes: rich text that contains a <BODY or <body tag also counts
    // as HTML.
    const bool html = (richText || body.extension == ".html") && LooksLikeHtml(body.bytes);
    const int encrypted = EncryptFileForRun(run, file->path, encryptedPath);
    ::unlink(file->path.c_str());
    // The plain file was already removed before the result is checked, so it never outlives this
    // step.
    if (encrypted != 0) {
        ::unlink(encryptedPath.c_str());
        ShowEncryptError("202.7", run.owner);
        return false;
    }
    // Every later failure also removes the encrypted file, since nothing has attached it yet.
    auto fail = [&](const char* code) {
        ::unlink(encryptedPath.c_str());
        ShowEncryptError(code, run.owner);
        return false;
    };

    // Nothing of the plain body may stay in the message: an HTML property the
    // body was read from goes even when its markup did not count as HTML.
    if (html || body.extension == ".html") {
        SizedSPropTagArray<1> tags{1, {PR_BODY_HTML}};
        if (FAILED(message->DeleteProps(AsTagArray(tags), nullptr))) return fail("202.9");
    }
    // The order is: HTML property, then rich text, then the notice in PR_BODY, then the encrypted
    // attachment.
    if (richText && !ClearRichText(message, html)) return fail("202.9");
    if (const char* code = WriteNotice(message); *code != '\0') return fail(code);
    // The short name is always MessageB.qrn; the working-file name with .qrn becomes the long name
    // and the display name.
    if (!AttachFile(message, encryptedPath, "MessageB.qrn", run.state.encryptedBodyFileName)) return fail("202.8");
    // The final sync is skipped when outlookMajorVersion is 11; for any other value its failure
    // stops the send with 202.14.
    if (run.settings.outlookMajorVersion != 11 && FAILED(RTFSync(message, RTF_SYNC_BODY_CHANGED, nullptr))) {
        return fail("202.14");
    }
    ::unlink(encryptedPath.c_str());
    return true;
}

}  // namespace

// Forwards to EncryptBodySteps, so the body is handled the same way at every nesting level.
bool EncryptBody(SendRun& run, IMessage* message, int) {
    return EncryptBodySteps(run, message);
}

}  // namespace selvane::mailsend
