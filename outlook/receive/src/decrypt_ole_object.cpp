// OLE objects: each data stream that holds a container is replaced by the
// document inside it; the object's bookkeeping streams are left alone.
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "messages.h"
#include "scratch_files.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mailward/ole_streams.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"

namespace selvane::mailreceive {

namespace {

// The same partial-write loop as for attachments: a zero or negative count ends with false.
bool WriteWhole(int fd, const std::vector<BYTE>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Whether the engine takes the bytes for a container, asked through a
// scratch file in the run's private folder; nothing when it cannot be asked.
std::optional<bool> IsContainer(DecryptionRun& run, const std::vector<BYTE>& data) {
    // Nothing when there is no folder, no scratch file or a failed write; the scratch file is
    // deleted before any answer is given.
    if (run.workingFolder.empty()) return std::nullopt;
    std::optional<ReservedFile> reserved = ReserveUniqueFile(run.workingFolder, "tempblob", "");
    if (!reserved) return std::nullopt;
    bool written = WriteWhole(reserved->fd.Get(), data);
    reserved->fd.Reset();
    const int result = written ? run.engine().listHostIds(reserved->path.c_str()) : 25;
    DeleteFile(reserved->path);
    if (!written) return std::nullopt;
    // Any engine answer other than 2 or 25 counts as a container.
    return result != 2 && result != 25;
}

// The stream is opened exclusive for read and write because the same stream is rewritten.
bool DecryptStream(DecryptionRun& run, IStorage* storage, const std::string& name) {
    mapi::ComPtr<IStream> stream;
    std::vector<BYTE> data;
    if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put())) ||
        !stream || FAILED(mapi::readWholeStream(stream.get(), data))) {
        Show(kOleUnreadable, ui::Icon::Error, run.owner());
        return false;
    }
    const std::optional<bool> container = IsContainer(run, data);
    if (!container) {
        Show(kOleUnreadable, ui::Icon::Error, run.owner());
        return false;
    }
    // A stream that is not a container is left untouched and counts as success.
    if (!*container) return true;
    void* out = nullptr;
    int outSize = 0;
    // The blob is decrypted with an empty password; the engine's buffer is released with std::free
    // on every path.
    if (run.engine().decryptBlob(data.data(), static_cast<int>(data.size()), &out, &outSize, "") != 0 ||
        (out == nullptr && outSize != 0)) {
        std::free(out);
        Show(kOleUndecryptable, ui::Icon::Error, run.owner());
        return false;
    }
    const ULONG size = static_cast<ULONG>(outSize);
    ULONG written = 0;
    // Rewrites from the start and then sets the size, so a 4000-byte container that decrypts to
    // 3000 bytes is cut to 3000 bytes; an empty result skips Write.
    const bool ok = SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)) &&
                    (size == 0 || (SUCCEEDED(stream->Write(out, size, &written)) && written == size)) &&
                    SUCCEEDED(stream->SetSize(ULARGE_INTEGER{size})) && SUCCEEDED(stream->Commit(STGC_DEFAULT));
    std::free(out);
    if (!ok) {
        Show(kOleWriteBack, ui::Icon::Error, run.owner());
        return false;
    }
    return true;
}

}  // namespace

// The first stream that fails stops the walk before the storage is committed.
bool DecryptOleObject(DecryptionRun& run, IAttach* attachment) {
    LPUNKNOWN opened = nullptr;
    if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IStorage, 0, MAPI_MODIFY, &opened)) ||
        opened == nullptr) {
        Show(kOleUnreadable, ui::Icon::Error, run.owner());
        return false;
    }
    mapi::ComPtr<IStorage> storage(static_cast<IStorage*>(opened));
    mapi::ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.put())) || !elements) {
        Show(kOleUnreadable, ui::Icon::Error, run.owner());
        return false;
    }
    for (const std::string& name : mailsend::DataStreamNames(*elements)) {
        if (!DecryptStream(run, storage.get(), name)) return false;
    }
    // The storage is committed before the attachment is saved.
    if (FAILED(storage->Commit(STGC_DEFAULT)) || FAILED(attachment->SaveChanges(KEEP_OPEN_READWRITE))) {
        Show(kOleWriteBack, ui::Icon::Error, run.owner());
        return false;
    }
    return true;
}

}  // namespace selvane::mailreceive
