/*
 * Builds names for decrypted copies and claims one on disk. CopyStem and SafeExtension reduce the
 * document path and the recorded extension to pieces without folders. CopyCandidate joins them
 * around a hexadecimal counter, and ClaimCopyPath tries counters from 1 upward until an exclusive
 * create succeeds.
 */
#include "selvane/companion/copy_name.h"

#include <cerrno>
#include <cstdio>

namespace selvane::companion {

namespace {
// Returns the whole input when it has no slash; a trailing slash yields an empty name.
std::string_view AfterLastSlash(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Only the last extension is cut: "/in/report.tar.gz" gives "report.tar", "/in/.profile" gives an
// empty stem, and a name without a dot stays whole.
std::string CopyStem(std::string_view documentPath) {
    std::string_view name = AfterLastSlash(documentPath);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::string SafeExtension(std::string_view recorded) {
    std::string extension(AfterLastSlash(recorded));
    // Embedded NUL bytes are dropped so the name cannot be cut short where it is passed on as a C
    // string.
    std::erase(extension, '\0');
    if (extension == "." || extension == "..") return {};
    return extension;
}

std::string CopyCandidate(std::string_view folder, std::string_view stem, std::uint64_t n,
                          std::string_view extension) {
    char counter[24];
    // 24 bytes hold the brackets, up to 16 hex digits and the terminator; n = 26 gives "[1a]", so
    // stem "report" with extension ".pdf" becomes "report[1a].pdf".
    std::snprintf(counter, sizeof counter, "[%llx]", static_cast<unsigned long long>(n));
    std::string name(stem);
    name += counter;
    name += extension;
    return platform::JoinPath(folder, name);
}

std::optional<platform::ExclusiveFile> ClaimCopyPath(std::string_view folder,
                                                     std::string_view documentPath,
                                                     std::string_view recordedExtension,
                                                     int* error) {
    const std::string stem = CopyStem(documentPath);
    const std::string extension = SafeExtension(recordedExtension);
    // Only EEXIST moves on to the next counter. Any other failure ends the search, and the loop
    // has no upper bound.
    for (std::uint64_t n = 1;; ++n) {
        int failure = 0;
        auto file = platform::CreateExclusiveFile(CopyCandidate(folder, stem, n, extension), &failure);
        if (file) return file;
        if (failure != EEXIST) {
            if (error) *error = failure;
            return std::nullopt;
        }
    }
}

}  // namespace selvane::companion
