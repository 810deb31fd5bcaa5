// The public operations: files and buffers in, containers and documents out.
#include "selvane/engine/engine.h"

#include "atomic_output.h"
#include "byte_stream.h"
#include "container.h"
#include "crypto.h"
#include "header.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvane::engine {
namespace {

using namespace detail;

// A regular file opened for reading, closed on scope exit.
class InputFile {
public:
    // With O_RDONLY, open() also succeeds on a directory, so fstat rejects one afterwards; a
    // folder given as input then fails ok() like an unopenable file and the callers report
    // kIoError.
    explicit InputFile(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        // Read-ahead matters for large files only; a small one is read in one call.
        if (fd_ >= 0 && info.st_size > (1 << 20)) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Each object owns its descriptor, so a copy would close it twice.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    // -1 means no descriptor; both ok() and the destructor test for it.
    int fd_ = -1;
};

// Runs `produce` from the input file into a temporary output; when it returns
// kOk, `finish` decides what becomes of the complete temporary file.
template <typename Produce, typename Finish>
int fileToOutput(const std::filesystem::path& in, const std::filesystem::path& out, Produce produce, Finish finish) {
    // The input is opened before output.open, so a missing input never reaches the output side.
    if (in.empty() || out.empty()) return kBadArguments;
    InputFile input(in);
    if (!input.ok()) return kIoError;
    AtomicOutput output;
    if (!output.open(out)) return kIoError;
    FdSource source(input.fd());
    FdSink sink(output.fd());
    const int code = produce(source, sink);
    // Any failure from produce returns before finish runs, so this call does not put the output in
    // place.
    if (code != kOk) return code;
    return finish(output, sink);
}

// As fileToOutput, replacing `out` at once when complete.
template <typename Produce>
int fileToFile(const std::filesystem::path& in, const std::filesystem::path& out, Produce produce) {
    // Here finish is a plain commit, and a failed commit is reported as kIoError.
    return fileToOutput(in, out, produce, [](AtomicOutput& output, FdSink&) { return output.commit() ? kOk : kIoError; });
}

// Seals a document read from `in`, recording its extension unless the caller named one.
auto sealerFor(const std::filesystem::path& in, const EncryptOptions& options) {
    // in.extension() keeps the dot, so "report.pdf" records ".pdf", and a name without a dot
    // records an empty extension.
    std::string extension = options.originalExtension.empty() ? in.extension().string() : options.originalExtension;
    // options is captured by reference, so the lambda must run while the caller's options live, as
    // it does inside fileToOutput; the time is taken when sealing starts.
    return [&options, extension = std::move(extension)](ByteSource& source, ByteSink& sink) {
        return sealContainer(source, sink, options, extension, currentTime());
    };
}

// Flushes each file system once, through the first folder named for it.
bool syncFileSystems(const std::vector<std::pair<std::uint64_t, std::filesystem::path>>& folders) {
    std::vector<std::uint64_t> done;
    bool ok = true;
    // Example: folders on devices 5, 5 and 7 give two syncs, through the first folder on 5 and the
    // one on 7.
    for (const auto& [device, folder] : folders) {
        if (std::find(done.begin(), done.end(), device) != done.end()) continue;
        done.push_back(device);
        // An empty parent path stands for the current folder, hence ".".
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // ok comes last in the conjunction, so an earlier failure never short-circuits the syncs
        // that follow.
        ok = fd >= 0 && ::syncfs(fd) == 0 && ok;
        if (fd >= 0) ::close(fd);
    }
    return ok;
}

// The header's account is handed out only when the header authenticated and the
// answer is the document or "expired".
void reportInfo(int code, ContainerInfo& found, ContainerInfo* info) {
    // For any other code, *info keeps whatever the caller put there.
    if (info != nullptr && (code == kOk || code == kExpired)) *info = std::move(found);
}

}  // namespace

int encryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const EncryptOptions& options) {
    return fileToFile(in, out, sealerFor(in, options));
}

int encryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const EncryptOptions& options,
                OutputGroup& group) {
    // finish does not rename here. The temporary is taken from the AtomicOutput and queued in
    // group, so OutputGroup::commit can place the whole batch together.
    return fileToOutput(
        in, out, sealerFor(in, options),
        [&](AtomicOutput& output, FdSink& sink) {
            struct stat info {};
            // The device number lets commit sync each file system once rather than once per file.
            if (::fstat(output.fd(), &info) != 0) return static_cast<int>(kIoError);
            std::filesystem::path temporary = output.release();
            // An empty path from release() counts as failure, and nothing is queued.
            if (temporary.empty()) return static_cast<int>(kIoError);
            // bytes_ sums the sealed sizes across the batch; commit and discardAll set it back to
            // zero.
            group.bytes_ += sink.written();
            group.destinations_.insert(out.string());
            group.waiting_.push_back({std::move(temporary), out, static_cast<std::uint64_t>(info.st_dev)});
            return static_cast<int>(kOk);
        });
}

// Containers still waiting when the group is destroyed are deleted and never placed.
OutputGroup::~OutputGroup() { discardAll(); }

bool OutputGroup::waitsFor(const std::filesystem::path& destination) const {
    // Matching is by exact path string, so two spellings of one file count as different
    // destinations.
    return destinations_.count(destination.string()) != 0;
}

void OutputGroup::discardAll() {
    for (const Waiting& waiting : waiting_) ::unlink(waiting.temporary.c_str());
    waiting_.clear();
    destinations_.clear();
    bytes_ = 0;
}

std::vector<OutputGroup::Committed> OutputGroup::commit() {
    std::vector<Committed> results;
    results.reserve(waiting_.size());
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> folders;
    for (const Waiting& waiting : waiting_) folders.emplace_back(waiting.device, waiting.temporary.parent_path());
    // Contents first: a container must never be in place before its bytes are on disk.
    const bool contentsSafe = syncFileSystems(folders);
    folders.clear();
    for (const Waiting& waiting : waiting_) {
        // If the content sync failed, no rename is tried and every temporary is removed, each
        // reported as kIoError.
        const bool placed = contentsSafe && ::rename(waiting.temporary.c_str(), waiting.destination.c_str()) == 0;
        if (placed) {
            // Only containers that were placed feed the second sync.
            folders.emplace_back(waiting.device, waiting.destination.parent_path());
        } else {
            ::unlink(waiting.temporary.c_str());
        }
        results.push_back({waiting.destination, placed ? kOk : kIoError});
    }
    // The group is empty after commit whatever the outcome, so the destructor has nothing left to
    // delete.
    waiting_.clear();
    destinations_.clear();
    bytes_ = 0;
    // Then the names: only a container whose rename is on disk counts as done.
    if (!folders.empty() && !syncFileSystems(folders))
        for (Committed& result : results) result.code = kIoError;
    return results;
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
    // This is a capacity hint, and the vector still grows if needed: a 1,048,576-byte document
    // reserves 1,053,696 bytes.
    result.reserve(document.size() + document.size() / 1024 + 4096);
    SpanSource source(document);
    VectorSink sink(result);
    // No extension is derived from a name here; only options.originalExtension is recorded,
    // possibly empty.
    const int code = sealContainer(source, sink, options, options.originalExtension, currentTime());
    // The swap happens only on kOk, so the caller's vector is left as it was on any failure.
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
        // Whatever plaintext reached result before the failure is overwritten before the vector is
        // freed.
        wipe(result.data(), result.size());
    }
    reportInfo(code, found, info);
    return code;
}

int listComputerIds(const std::filesystem::path& container, std::vector<std::string>& ids) {
    // Cleared first, so no earlier ids remain whatever the outcome.
    ids.clear();
    if (container.empty()) return kBadArguments;
    InputFile input(container);
    // Unlike inspect, an unopenable file and a read failure both report kNotAContainer.
    if (!input.ok()) return kNotAContainer;
    FdSource source(input.fd());
    ReadHeader read;
    const int code = readHeader(source, read);
    if (code == kIoError) return kNotAContainer;
    if (code != kOk) return code;
    // The ids come from the structurally parsed header; no key is unwrapped and no MAC is checked.
    return listedIds(read.header, ids);
}

int inspect(const std::filesystem::path& container, ContainerInfo& info) {
    if (container.empty()) return kBadArguments;
    InputFile input(container);
    if (!input.ok()) return kIoError;
    FdSource source(input.fd());
    ReadHeader read;
    if (const int code = readHeader(source, read); code != kOk) return code;
    // The fields are described from structure alone, before any MAC check; the decrypt calls hand
    // out info only after the header authenticated.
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
