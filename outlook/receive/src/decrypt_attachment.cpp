// One ".qrn" attachment: its data to a private scratch file, through the
// engine, and the document back into the message (the body restored in place
// of the body attachment, any other document attached under its own name).
#include <unistd.h>

#include <limits>
#include <memory>
#include <thread>

#include "attachment_props.h"
#include "messages.h"
#include "scratch_files.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// Removes both scratch files whichever way the attachment ends.
struct ScratchPair {
    // Paths stay empty for a file that was never reserved; the destructor runs on every return
    // from DecryptAttachment, whether it succeeds or warns.
    std::string encrypted;
    std::string output;
    ~ScratchPair() {
        DeleteFile(encrypted);
        DeleteFile(output);
    }
};

// Frees the read buffer with MAPIFreeBuffer, matching the MAPIAllocateBuffer call that made it.
struct MapiBlockDeleter {
    void operator()(BYTE* block) const { MAPIFreeBuffer(block); }
};

// Loops because write may take only part of the bytes; a zero or negative count ends with false.
bool WriteWhole(int fd, const BYTE* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Shows the capital or ordinary form of the attachment message as a warning and returns `result`,
// so each failure is a single return statement.
int WarnAttachment(DecryptionRun& run, const char* code, bool capital, int result) {
    Show(capital ? AttachmentErrorCapital(code) : AttachmentError(code), ui::Icon::Warning, run.owner());
    return result;
}

}  // namespace

int DecryptAttachment(DecryptionRun& run, IMessage* message, int depth, IAttach* attachment, ULONG attachNum) {
    AttachmentInfo info;
    std::optional<std::string> fileName;
    // A failed property read and a missing name both end here, with an error rather than a
    // warning.
    if (ReadAttachmentInfo(attachment, info)) fileName = info.fileName();
    if (!fileName) {
        Show(AttachmentErrorCapital("301.7.14"), ui::Icon::Error, run.owner());
        return kFailed;
    }
    const std::string name = BaseName(*fileName);
    // The extension test ignores case, so "a.Qrn" and "a.QRN" both go on.
    if (Upper(ExtensionOf(name)) != ".QRN") return kNotQrn;
    const std::string plainName = BaseName(StemOf(name));

    ScratchPair scratch;
    // For "report.pdf.qrn" the encrypted copy is reserved with stem "report.pdf" and ".qrn", and
    // the output with "report" and ".pdf"; the output is reserved only once the first reservation
    // succeeds.
    std::optional<ReservedFile> encrypted = ReserveUniqueFile(run.workingFolder, StemOf(name), ExtensionOf(name));
    std::optional<ReservedFile> output =
        encrypted ? ReserveUniqueFile(run.workingFolder, StemOf(plainName), ExtensionOf(plainName)) : std::nullopt;
    // Paths are recorded before the failure check, so the destructor removes whichever file was
    // made.
    if (encrypted) scratch.encrypted = encrypted->path;
    if (output) scratch.output = output->path;
    if (!encrypted || !output) return WarnAttachment(run, "301.10.3", false, kFailed);
    // The output's descriptor is closed at once; the engine writes to the path.
    output->fd.Reset();

    LPUNKNOWN opened = nullptr;
    if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, 0, &opened)) || opened == nullptr) {
        return WarnAttachment(run, "301.10.1", true, kFailed);
    }
    mapi::ComPtr<IStream> stream(static_cast<IStream*>(opened));
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return WarnAttachment(run, "301.10.2", true, kFailed);
    // An empty data stream ends as kDone, with the attachment left as it is.
    if (stat.cbSize.QuadPart == 0) return kDone;
    // The data is read in one call, so it must fit one block with room to spare.
    const ULONG size = static_cast<ULONG>(stat.cbSize.QuadPart);
    LPVOID block = nullptr;
    if (stat.cbSize.QuadPart >= std::numeric_limits<ULONG>::max() || FAILED(MAPIAllocateBuffer(size + 1, &block))) {
        return WarnAttachment(run, "301.10.3", false, kFailed);
    }
    const std::unique_ptr<BYTE, MapiBlockDeleter> data(static_cast<BYTE*>(block));
    ULONG got = 0;
    if (FAILED(stream->Read(data.get(), size, &got)) || got != size ||
        !WriteWhole(encrypted->fd.Get(), data.get(), size)) {
        return WarnAttachment(run, "301.10.4", false, kFailed);
    }
    // The encrypted file is closed and the stream released before the engine reads the file.
    encrypted->fd.Reset();
    stream.reset();

    // Any name that contains "MESSAGEB" in any case, for example "MessageBody.htm.qrn", is taken
    // for the message body.
    const bool isBody = Upper(name).find("MESSAGEB") != std::string::npos;
    const int result = DecryptFileWithPasswords(run, encrypted->path, output->path, name, isBody);
    // kFailed from the helper is passed up as kDone, so the walk continues; any other answer but
    // kDone is returned unchanged.
    if (result != kDone) return result == kFailed ? kDone : result;

    // Only an unread message outside the Decrypt command is marked read, after the configured
    // delay when bodyChanged is 1; the read receipt is suppressed.
    if ((run.state.messageFlags & MSGFLAG_READ) == 0 && run.state.decrypting == 0) {
        if (run.state.bodyChanged == 1) std::this_thread::sleep_for(run.settings.readMarkDelay);
        message->SetReadFlag(SUPPRESS_RECEIPT);
    }

    if (isBody) {
        const int restored = RestoreBody(run, message, output->path, Upper(ExtensionOf(output->name)), depth);
        if (restored != kDone) return restored;
        // The encrypted attachment is deleted only after the body was restored, so a failed
        // restore leaves it in the message.
        if (FAILED(message->DeleteAttach(attachNum, 0, nullptr, 0))) {
            return WarnAttachment(run, "301.10.14", false, kWriteBackFailed);
        }
        return kDone;
    }
    // The decrypted file is attached before the encrypted one is deleted; a failure at either step
    // answers kWriteBackFailed.
    if (!AttachFile(message, output->path, output->name)) {
        return WarnAttachment(run, "301.10.18", false, kWriteBackFailed);
    }
    if (FAILED(message->DeleteAttach(attachNum, 0, nullptr, 0))) {
        return WarnAttachment(run, "301.10.17", false, kWriteBackFailed);
    }
    return kDone;
}

}  // namespace selvane::mailreceive
