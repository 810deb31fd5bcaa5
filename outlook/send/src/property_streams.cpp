/*
 * Wraps the COM IStream and MAPI property calls used to replace or fill property streams. Each
 * helper reports failure through its result instead of throwing. CopyFileToStream and WriteBytes
 * stop at the first short write.
 */
#include "property_streams.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "text_rules.h"

namespace selvane::mailsend {

OverwriteStep Overwrite(IStream* stream, const void* data, ULONG size) {
    if (FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr))) return OverwriteStep::Seek;
    ULONG written = 0;
    if (FAILED(stream->Write(data, size, &written)) || written != size) return OverwriteStep::Write;
    // The size is set after the write, so data shorter than the old contents drops the old tail:
    // 10 bytes written over 40 leave a 10-byte stream.
    if (FAILED(stream->SetSize(ULARGE_INTEGER{size}))) return OverwriteStep::SetSize;
    if (FAILED(stream->Commit(STGC_DEFAULT))) return OverwriteStep::Commit;
    return OverwriteStep::Done;
}

IStream* OpenPropertyStream(IMAPIProp* object, ULONG tag, ULONG flags) {
    LPUNKNOWN opened = nullptr;
    // The returned interface comes from OpenProperty, so the caller holds its reference and must
    // release it.
    if (FAILED(object->OpenProperty(tag, &IID_IStream, 0, flags, &opened))) return nullptr;
    return static_cast<IStream*>(opened);
}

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
        // A short read means end of file or an error, and ferror tells them apart. An empty file
        // therefore gives true with nothing written.
        if (got < sizeof buffer) return std::ferror(file.get()) == 0;
    }
}

bool WriteBytes(int fd, const std::vector<BYTE>& bytes) {
    return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace selvane::mailsend
