// Lists the files (and folders) below a folder: first the folders to visit,
// deepest first with the root last, then the names in each that match a
// pattern.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::job {

struct FolderScanEntry {
    std::string path;  // folder, "/", name
    bool isFolder = false;
    std::uint32_t attributes = 0;      // the file's mode bits
    std::int64_t creationTime = 0;     // seconds since the epoch (status change time here)
    std::int64_t lastWriteTime = 0;    // seconds since the epoch
    std::uint64_t size = 0;
};

class CFolderScan {
public:
    // Stores the root (trailing slashes removed) and, with sub-folders, every
    // folder below it, each after its own sub-folders; the root comes last.
    // Folders reached through a symbolic link are listed but not followed, so
    // a link back up the tree cannot make the scan endless.
    void SetRoot(std::string_view folder, bool includeSubfolders);
    // Appends an entry for every name in the folder list that matches the
    // pattern and is of a kind asked for. "*.*" matches every name; other
    // patterns are shell globs ("*.qrn"). A folder that cannot be listed
    // contributes nothing.
    void Scan(std::string_view pattern, bool takeFiles, bool takeFolders);

    const std::string& root() const { return root_; }
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<FolderScanEntry>& entries() const { return entries_; }

private:
    void collectSubfolders(const std::string& folder);

    std::string root_;
    std::vector<std::string> folders_;
    std::vector<FolderScanEntry> entries_;
};

// Whether a name matches a scan pattern ("*.*" matches every name).
bool MatchesScanPattern(std::string_view name, std::string_view pattern);

}  // namespace selvane::job
