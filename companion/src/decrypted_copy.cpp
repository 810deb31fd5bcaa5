/*
 * Creates a private scratch folder that is removed with everything in it when its owner goes out
 * of scope. It also decrypts a container into such a folder and then moves the plaintext onto a
 * chosen copy path, so a partly written file never appears under that path.
 */
#include "selvane/companion/decrypted_copy.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "selvane/platform/temp_files.h"

namespace selvane::companion {

PrivateFolder::PrivateFolder(const std::string& parent) {
    std::string pattern = platform::JoinPath(parent, ".tobrin-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp fills in the six X characters in place; on failure path_ stays empty, which the
    // destructor reads as nothing to remove.
    if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

PrivateFolder::~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int DecryptIntoCopy(const std::string& container, const std::string& copyPath,
                    const std::string& workFolder, const engine::DecryptOptions& options,
                    engine::ContainerInfo* info) {
    const std::string staged = platform::JoinPath(workFolder, "document");
    const int result = engine::decryptFile(container, staged, options, info);
    if (result != engine::kOk) {
        ::unlink(staged.c_str());
        return result;
    }
    // The owner-only mode is set before the rename, and the rename replaces whatever is at
    // copyPath; either failure discards the staged plaintext.
    if (::chmod(staged.c_str(), 0600) != 0 || ::rename(staged.c_str(), copyPath.c_str()) != 0) {
        ::unlink(staged.c_str());
        return engine::kIoError;
    }
    return engine::kOk;
}

}  // namespace selvane::companion
