#include "scratch_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "selvane/platform/temp_files.h"

namespace selvane::mailreceive {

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
    return !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}

std::string WithoutBrackets(std::string base) {
    for (;;) {
        const std::size_t open = base.find('[', 1);
        if (open == std::string::npos) return base;
        const std::size_t close = base.find(']', open);
        if (close == std::string::npos) return base;
        base.erase(open, close - open + 1);
    }
}

}  // namespace

std::string CreateWorkingFolder() {
    const std::string root = platform::TemporaryFolder();
    for (unsigned counter = 1; counter < kMostAttempts; ++counter) {
        const std::string candidate = platform::JoinPath(root, "QRN" + Hex(counter));
        if (::mkdir(candidate.c_str(), 0700) == 0) return candidate;
        if (errno != EEXIST) return {};
    }
    return {};
}

bool RemoveWorkingFolder(const std::string& folder) {
    if (folder.empty()) return true;
    return RemoveTree(folder) || RemoveTree(folder);
}

std::string BaseName(const std::string& name) {
    const std::size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    if (base.empty() || base == "." || base == "..") return "attachment";
    return base;
}

std::optional<ReservedFile> ReserveUniqueFile(const std::string& folder, const std::string& base,
                                              const std::string& extension) {
    const std::string stem = WithoutBrackets(base);
    for (unsigned counter = 0; counter < kMostAttempts; ++counter) {
        const std::string name = counter == 0 ? stem + extension : stem + "[" + Hex(counter) + "]" + extension;
        const std::string path = platform::JoinPath(folder, name);
        int error = 0;
        std::optional<platform::ExclusiveFile> file = platform::CreateExclusiveFile(path, &error);
        if (file) return ReservedFile{name, path, std::move(file->fd)};
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

void DeleteFile(const std::string& path) {
    if (path.empty()) return;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ::unlink(path.c_str());
}

}  // namespace selvane::mailreceive
