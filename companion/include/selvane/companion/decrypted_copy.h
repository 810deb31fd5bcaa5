// Decrypting a container into a copy whose name was claimed beforehand.
#pragma once

#include <string>

#include "selvane/engine/engine.h"

namespace selvane::companion {

// Decrypts `container` into the private folder `workFolder` (created by the
// caller, mode 0700, on the same file system as `copyPath`), restricts the
// result to its owner and renames it over the claimed `copyPath`. The
// plaintext is therefore never readable by others, and on any failure nothing
// is left in `workFolder` and the claimed file stays empty. Returns the
// engine's code, or engine::kIoError when the result cannot be moved into place.
int DecryptIntoCopy(const std::string& container, const std::string& copyPath,
                    const std::string& workFolder, const engine::DecryptOptions& options,
                    engine::ContainerInfo* info = nullptr);

// A folder of our own inside `parent` (mode 0700); removed, with anything left
// in it, when the object goes away.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& parent);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace selvane::companion
