/*
 * Finds the folder the library was loaded from, falling back to the running program's folder, and
 * resolves relative paths against it. libraryFolder asks the dynamic loader which object holds a
 * function defined here. When that object is not libSelvane_API.so, it uses the program's folder,
 * read from /proc/self/exe. When the loader gave only a relative name, it looks the address up in
 * /proc/self/maps, and failing that it takes the name from the current directory.
 */
#include "library_location.h"

#include <dlfcn.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace selvane::sdk {
namespace {

std::string folderWithSlash(const std::filesystem::path& file) {
    std::string folder = file.parent_path().string();
    // The result always ends in exactly one slash, so callers can append a file name directly.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The absolute path of the file mapped at `address`, from the kernel's map of
// this process (used when the loader recorded a relative name).
std::filesystem::path mappedFileAt(const void* address) {
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, file;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, file);
        const auto dash = range.find('-');
        // Skips malformed lines and mappings without an absolute file path, such as anonymous
        // regions.
        if (dash == std::string::npos || file.empty() || file.front() != '/') continue;
        // The range is two hexadecimal addresses: "7f00-7f10" gives low 0x7f00 and an exclusive
        // high of 0x7f10.
        const auto low = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto high = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (target >= low && target < high) return file;
    }
    return {};
}

std::string programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return {};
    return folderWithSlash(program);
}

// Any code address inside this object identifies it.
void anchor() {}

}  // namespace

std::string libraryFolder() {
    Dl_info info{};
    const void* self = reinterpret_cast<const void*>(&anchor);
    if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) return programFolder();
    const std::filesystem::path loaded(info.dli_fname);
    // A different file name means this code is not running from the library file, so the program's
    // folder stands in.
    if (loaded.filename() != kLibraryFileName) return programFolder();
    if (loaded.is_absolute()) return folderWithSlash(loaded);
    const auto mapped = mappedFileAt(self);
    if (!mapped.empty()) return folderWithSlash(mapped);
    std::error_code error;
    // Last resort: the relative name taken from the current directory.
    return folderWithSlash(std::filesystem::absolute(loaded, error));
}

std::filesystem::path resolveAgainstLibraryFolder(const char* path) {
    std::filesystem::path given(path);
    if (given.is_absolute()) return given;
    return std::filesystem::path(libraryFolder()) / given;
}

}  // namespace selvane::sdk
