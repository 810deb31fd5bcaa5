// The public operations: files and buffers in, containers and documents out.
#include "selvane/engine/engine.h"

#include "atomic_output.h"
#include "byte_stream.h"
#include "container.h"
#include "crypto.h"
#include "header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvane::engine {
namespace {

using namespace detail;

// A regular file opened for reading, closed on scope exit.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Runs `produce` from the input file into a temporary output that replaces `out`
// only when `produce` returns kOk.
template <typename Produce>
int fileToFile(const std::filesystem::path& in, const std::filesystem::path& out, Produce produce) {
    if (in.empty() || out.empty()) return kBadArguments;
    InputFile input(in);
    if (!input.ok()) return kIoError;
    AtomicOutput output;
    if (!output.open(out)) return kIoError;
    FdSource source(input.fd());
    FdSink sink(output.fd());
    const int code = produce(source, sink);
    if (code != kOk) return code;
    return output.commit() ? kOk : kIoError;
}

// The header's account is handed out only when the header authenticated and the
// answer is the document or "expired".
void reportInfo(int code, ContainerInfo& found, ContainerInfo* info) {
    if (info != nullptr && (code == kOk || code == kExpired)) *info = std::move(found);
}

}  // namespace

int encryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const EncryptOptions& options) {
    const std::string extension =
        options.originalExtension.empty() ? in.extension().string() : options.originalExtension;
    return fileToFile(in, out, [&](ByteSource& source, ByteSink& sink) {
        return sealContainer(source, sink, options, extension, currentTime());
    });
}

int decryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const DecryptOptions& options,
                ContainerInfo* info) {
    ContainerInfo found;
    const int code = fileToFile(in, out, [&](ByteSource& source, ByteSink& sink) {
        return openContainer(source, sink, options, &found);
    });
    reportInfo(code, found, info);
    return code;
}

int encryptBuffer(std::span<const std::uint8_t> document, std::vector<std::uint8_t>& container,
                  const EncryptOptions& options) {
    std::vector<std::uint8_t> result;
    result.reserve(document.size() + document.size() / 1024 + 4096);
    SpanSource source(document);
    VectorSink sink(result);
    const int code = sealContainer(source, sink, options, options.originalExtension, currentTime());
    if (code == kOk) container.swap(result);
    return code;
}

int decryptBuffer(std::span<const std::uint8_t> container, std::vector<std::uint8_t>& document,
                  const DecryptOptions& options, ContainerInfo* info) {
    std::vector<std::uint8_t> result;
    result.reserve(container.size());
    SpanSource source(container);
    VectorSink sink(result);
    ContainerInfo found;
    const int code = openContainer(source, sink, options, &found);
    if (code == kOk) {
        document.swap(result);
    } else {
        wipe(result.data(), result.size());
    }
    reportInfo(code, found, info);
    return code;
}

int listComputerIds(const std::filesystem::path& container, std::vector<std::string>& ids) {
    ids.clear();
    if (container.empty()) return kBadArguments;
    InputFile input(container);
    if (!input.ok()) return kNotAContainer;
    FdSource source(input.fd());
    ReadHeader read;
    const int code = readHeader(source, read);
    if (code == kIoError) return kNotAContainer;
    if (code != kOk) return code;
    return listedIds(read.header, ids);
}

int inspect(const std::filesystem::path& container, ContainerInfo& info) {
    if (container.empty()) return kBadArguments;
    InputFile input(container);
    if (!input.ok()) return kIoError;
    FdSource source(input.fd());
    ReadHeader read;
    if (const int code = readHeader(source, read); code != kOk) return code;
    info = describe(read.header);
    return kOk;
}

int inspectBuffer(std::span<const std::uint8_t> container, ContainerInfo& info) {
    ReadHeader read;
    if (const int code = parseHeader(container, read); code != kOk) return code;
    info = describe(read.header);
    return kOk;
}

}  // namespace selvane::engine
