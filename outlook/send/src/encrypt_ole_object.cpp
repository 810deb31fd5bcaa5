// OLE objects: each data stream of the object's storage is replaced by its
// encrypted form; the object's own bookkeeping streams stay as they are.
#include <unistd.h>

#include <cstdlib>

#include "messages.h"
#include "pre_encrypted_dialog.h"
#include "property_streams.h"
#include "selvane/mailward/ole_streams.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"
#include "send_run.h"
#include "working_folder.h"

namespace selvane::mailsend {

namespace {

// Asks the engine whether the bytes are a container, through a scratch file.
// 1 container, 0 not one, -1 the check could not be made.
int IsContainer(SendRun& run, const std::vector<BYTE>& data) {
    // The engine checks files, not memory, so the bytes go to a uniquely named file in the working
    // folder. If entering that folder or creating the file fails, the result is -1 and nothing is
    // shown.
    if (!EnterWorkingFolder(run.state)) return -1;
    std::optional<UniqueFile> file = CreateUniqueFile(run.state.workingFolder, "tempblob", ".txt");
    if (!file) return -1;
    const bool written = WriteBytes(file->fd.Get(), data);
    // The descriptor is released before the engine opens the file by path, so the engine reads a
    // fully written file.
    file->fd.Reset();
    int result = 25;
    if (written) {
        char** ids = nullptr;
        int count = 0;
        // The engine fills ids with count strings. Each string is freed with free and the array
        // with delete[].
        result = GetEncryptedDocumentHostIDs(file->path.c_str(), ids, count, nullptr);
        for (int i = 0; i < count; ++i) std::free(ids[i]);
        delete[] ids;
    }
    ::unlink(file->path.c_str());
    if (!written) return -1;
    // Only engine results 2 and 25 count as "not a container"; any other result counts as one.
    return result == 2 || result == 25 ? 0 : 1;
}

// 0 done, else the failure already shown.
bool EncryptStream(SendRun& run, IStorage* storage, const std::string& name) {
    mapi::ComPtr<IStream> stream;
    if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put())) ||
        !stream) {
        ShowEmbeddedObjectRetrieveError("200.3", run.owner);
        return false;
    }
    std::vector<BYTE> data;
    if (FAILED(mapi::readWholeStream(stream.get(), data))) {
        ShowEmbeddedObjectRetrieveError("200.3.1", run.owner);
        return false;
    }
    // A -1 from the scratch-file check is reported with the same code as a failed stream read.
    const int container = IsContainer(run, data);
    if (container < 0) {
        ShowEmbeddedObjectRetrieveError("200.3.1", run.owner);
        return false;
    }
    // Data that is already a container is left unchanged, and the user's answer to the
    // confirmation decides whether the run goes on.
    if (container == 1) return ConfirmPreEncrypted(run.state, run.owner);
    void* out = nullptr;
    int outSize = 0;
    if (SelvEncryptBLOB(data.data(), static_cast<int>(data.size()), &out, &outSize, &run.encryptionList(), "",
                        nullptr) != 0 ||
        out == nullptr) {
        ShowEmbeddedObjectEncryptError("200.4", run.owner);
        return false;
    }
    // The encrypted bytes replace the stream's content. The engine's buffer is freed with free
    // whether or not the overwrite worked.
    const OverwriteStep step = Overwrite(stream.get(), out, static_cast<ULONG>(outSize));
    std::free(out);
    if (step != OverwriteStep::Done) {
        ShowEmbeddedObjectEncryptError("200.5", run.owner);
        return false;
    }
    return true;
}

}  // namespace

bool EncryptOleObject(SendRun& run, IAttach* attachment) {
    LPUNKNOWN opened = nullptr;
    if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IStorage, 0, MAPI_MODIFY, &opened)) ||
        opened == nullptr) {
        ShowEmbeddedObjectRetrieveError("200.1", run.owner);
        return false;
    }
    // The ComPtr takes over the reference that OpenProperty returned.
    mapi::ComPtr<IStorage> storage(static_cast<IStorage*>(opened));
    mapi::ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.put())) || !elements) {
        ShowEmbeddedObjectRetrieveError("200.1", run.owner);
        return false;
    }
    // Streams are handled in enumeration order, and the first failure ends the loop; streams
    // overwritten before it are left uncommitted.
    for (const std::string& name : mailsend::DataStreamNames(*elements)) {
        if (!EncryptStream(run, storage.get(), name)) return false;
    }
    // The storage is committed before the attachment saves, so the saved attachment carries the
    // rewritten streams.
    if (FAILED(storage->Commit(STGC_DEFAULT)) || FAILED(attachment->SaveChanges(KEEP_OPEN_READWRITE))) {
        ShowEmbeddedObjectEncryptError("200.5", run.owner);
        return false;
    }
    return true;
}

}  // namespace selvane::mailsend
