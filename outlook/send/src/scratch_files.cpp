/*
 * Creates private scratch folders and uniquely named files inside them. On EEXIST it tries the
 * next numbered name; on any other error it gives up and returns an empty result. Folder removal
 * is checked by whether the folder still exists afterwards.
 */
#include "selvane/mailward/scratch_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "selvane/platform/temp_files.h"

namespace selvane::mailsend {

namespace {

constexpr unsigned kMostAttempts = 0x10000;

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

bool RemoveTree(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // Success is judged by the folder being gone, not by remove_all's error code. symlink_status
    // keeps a leftover link counted as present.
    return !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}

}  // namespace

std::string CreateScratchFolder() {
    const std::string root = platform::TemporaryFolder();
    for (unsigned counter = 1; counter < kMostAttempts; ++counter) {
        const std::string candidate = platform::JoinPath(root, "QRN" + Hex(counter));
        // Names run QRN1, QRN2 and so on in hex, so counter 26 gives QRN1a. Mode 0700 limits the
        // folder to its owner.
        if (::mkdir(candidate.c_str(), 0700) == 0) return candidate;
        if (errno != EEXIST) return {};
    }
    return {};
}

bool RemoveScratchFolder(const std::string& folder) {
    // The second attempt runs only when the first one left the folder behind.
    return RemoveTree(folder) || RemoveTree(folder);
}

std::string StripBrackets(std::string base) {
    for (;;) {
        // The search starts at index 1, so "[a]b" stays as it is while "report[3]" becomes
        // "report". An unclosed "[" ends the stripping.
        const std::size_t open = base.find('[', 1);
        if (open == std::string::npos) return base;
        const std::size_t close = base.find(']', open);
        if (close == std::string::npos) return base;
        base.erase(open, close - open + 1);
    }
}

std::optional<UniqueFile> CreateUniqueFile(const std::string& folder, const std::string& base,
                                           const std::string& extension) {
    const std::string stem = StripBrackets(base);
    for (unsigned counter = 0; counter < kMostAttempts; ++counter) {
        // Counter 0 tries the plain name, then stem[1], stem[2] and so on in hex, so counter 10
        // gives report[a].txt.
        const std::string name = counter == 0 ? stem + extension : stem + "[" + Hex(counter) + "]" + extension;
        const std::string path = platform::JoinPath(folder, name);
        int error = 0;
        std::optional<platform::ExclusiveFile> file = platform::CreateExclusiveFile(path, &error);
        if (file) return UniqueFile{name, path, std::move(file->fd)};
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace selvane::mailsend
