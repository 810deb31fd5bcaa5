#include "working_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
    return !error && !std::filesystem::exists(folder, error);
}

}  // namespace

bool EnterWorkingFolder(SendState& state) {
    if (state.workingFolder.empty()) {
        const std::string root = platform::TemporaryFolder();
        for (unsigned counter = 1; counter < kMostAttempts; ++counter) {
            const std::string candidate = platform::JoinPath(root, "QRN" + Hex(counter));
            if (::mkdir(candidate.c_str(), 0700) == 0) {
                state.workingFolder = candidate;
                break;
            }
            if (errno != EEXIST) return false;
        }
        if (state.workingFolder.empty()) return false;
        if (state.previousWorkingFolder.empty()) {
            char current[PATH_MAX];
            if (::getcwd(current, sizeof current) != nullptr) state.previousWorkingFolder = current;
        }
    }
    return ::chdir(state.workingFolder.c_str()) == 0;
}

void LeaveWorkingFolder(SendState& state) {
    if (!state.previousWorkingFolder.empty()) {
        // Nothing more can be done when the old folder went away.
        [[maybe_unused]] const int ignored = ::chdir(state.previousWorkingFolder.c_str());
        state.previousWorkingFolder.clear();
    }
    if (!state.workingFolder.empty()) {
        if (RemoveTree(state.workingFolder) || RemoveTree(state.workingFolder)) state.workingFolder.clear();
    }
    state.bodyFileName.clear();
    state.encryptedBodyFileName.clear();
}

std::string StripBrackets(std::string base) {
    for (;;) {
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
