// The file and buffer encryption exports over the engine. Buffers are
// encrypted and decrypted in memory: no scratch files, so nothing of the
// document lands in a shared folder and calls need not be serialised.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "computer_id_list.h"
#include "guarded_call.h"
#include "library_location.h"
#include "selvane/engine/engine.h"
#include "selvane/engine/wipe_text.h"

namespace selvane::sdk {
namespace {

// Returned for rejected arguments and failed hand-overs; engine codes pass through unchanged.
constexpr int kFailed = -1;

// Null and empty paths are both rejected.
bool isMissing(const char* path) { return path == nullptr || *path == '\0'; }

// Copied straight into the options, so the only copy is the one wiped after use.
void takePassword(std::string& into, const char* password) { into.assign(password != nullptr ? password : ""); }

// Relative paths are taken from the library's folder, without touching the
// process's working folder.
int encryptFileFor(const char* inPath, const char* outPath, int days, std::vector<std::string> computerIds,
                   const char* password) {
    // The Computer IDs arrive by value and are moved into the options, so no copy remains here.
    if (isMissing(inPath) || isMissing(outPath)) return kFailed;
    engine::EncryptOptions options;
    options.computerIds = std::move(computerIds);
    // Declared after options, so it is destroyed first, while options.password still exists, and
    // it is in place before the password is copied in.
    const engine::WipeOnExit wipePassword(options.password);
    takePassword(options.password, password);
    options.days = days;
    return engine::encryptFile(resolveAgainstLibraryFolder(inPath), resolveAgainstLibraryFolder(outPath),
                               options);
}

bool isUsableBuffer(const void* data, int size, void** out, int* outSize) {
    // Data may be null only for an empty buffer: (nullptr, 0) passes, while (nullptr, 5), a
    // negative size or a null output pointer fails.
    return size >= 0 && (data != nullptr || size == 0) && out != nullptr && outSize != nullptr;
}

std::span<const std::uint8_t> bytesOf(const void* data, int size) {
    // An empty buffer gives an empty span, so a null data pointer never forms a span.
    if (size == 0) return {};
    return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

// Hands `bytes` over as a calloc'ed block; leaves the outputs alone when the
// result does not fit the int size or memory runs out.
int handOver(const std::vector<std::uint8_t>& bytes, void** out, int* outSize) {
    // A result longer than INT_MAX bytes could not be reported through outSize.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return kFailed;
    // An empty result still gets a one-byte block, so *out is non-null with *outSize 0; the caller
    // releases it with free.
    void* block = std::calloc(bytes.empty() ? 1 : bytes.size(), 1);
    if (block == nullptr) return kFailed;
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    *out = block;
    *outSize = static_cast<int>(bytes.size());
    return engine::kOk;
}

int encryptBufferFor(const void* data, int size, void** out, int* outSize, std::vector<std::string> computerIds,
                     const char* password) {
    // Arguments are checked before any options are built, so a rejected call does nothing.
    if (!isUsableBuffer(data, size, out, outSize)) return kFailed;
    engine::EncryptOptions options;
    options.computerIds = std::move(computerIds);
    const engine::WipeOnExit wipePassword(options.password);
    takePassword(options.password, password);
    options.days = 0;  // buffers never carry an access period
    std::vector<std::uint8_t> container;
    const int code = engine::encryptBuffer(bytesOf(data, size), container, options);
    // An engine failure returns its own code and leaves the outputs untouched.
    if (code != engine::kOk) return code;
    return handOver(container, out, outSize);
}

int decryptBuffer(const void* data, int size, void** out, int* outSize, const char* password) {
    // Decryption takes only the password; no Computer IDs or period are set.
    if (!isUsableBuffer(data, size, out, outSize)) return kFailed;
    engine::DecryptOptions options;
    const engine::WipeOnExit wipePassword(options.password);
    takePassword(options.password, password);
    std::vector<std::uint8_t> document;
    const int code = engine::decryptBuffer(bytesOf(data, size), document, options);
    if (code != engine::kOk) return code;
    return handOver(document, out, outSize);
}

int decryptFile(const char* inPath, const char* outPath, const char* password) {
    if (isMissing(inPath) || isMissing(outPath)) return kFailed;
    engine::DecryptOptions options;
    const engine::WipeOnExit wipePassword(options.password);
    takePassword(options.password, password);
    // Paths go to the engine as given, without the library-folder resolution that encryptFileFor
    // applies.
    return engine::decryptFile(inPath, outPath, options);
}

}  // namespace
}  // namespace selvane::sdk

using namespace selvane::sdk;

// The three SelvEncryptFile overloads differ only in how the Computer IDs arrive; computerIdsFrom
// turns each into the same list, and guardedCall receives kFailed as its first argument.
int SelvEncryptFile(char const* inPath, char const* outPath, int days, char const** computerIds, int count,
                    char const* password, char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptFileFor(inPath, outPath, days, computerIdsFrom(computerIds, count), password);
    });
}

int SelvEncryptFile(char const* inPath, char const* outPath, int days, std::vector<char*> const* computerIds,
                    char const* password, char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptFileFor(inPath, outPath, days, computerIdsFrom(computerIds), password);
    });
}

int SelvEncryptFile(char const* inPath, char const* outPath, int days,
                    std::vector<AddressBook::ContactInfo*> const* contacts, char const* password,
                    char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptFileFor(inPath, outPath, days, computerIdsFrom(contacts), password);
    });
}

int SelvDecryptFile(char const* inPath, char const* outPath, char const* password) {
    return guardedCall(kFailed, [&] { return decryptFile(inPath, outPath, password); });
}

// As with files, each overload only converts its IDs before the shared buffer path; the reserved
// argument is ignored.
int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize, char const** computerIds, int count,
                    char const* password, char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptBufferFor(data, size, out, outSize, computerIdsFrom(computerIds, count), password);
    });
}

int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize, std::vector<char*> const* computerIds,
                    char const* password, char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptBufferFor(data, size, out, outSize, computerIdsFrom(computerIds), password);
    });
}

int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize,
                    std::vector<AddressBook::ContactInfo*> const* contacts, char const* password,
                    char const* /*reserved*/) {
    return guardedCall(kFailed, [&] {
        return encryptBufferFor(data, size, out, outSize, computerIdsFrom(contacts), password);
    });
}

// The decrypted bytes come back in a calloc'ed block of their own.
int SelvDecryptBLOB(void const* data, int size, void** out, int* outSize, char const* password,
                    char const* /*reserved*/) {
    return guardedCall(kFailed, [&] { return decryptBuffer(data, size, out, outSize, password); });
}
