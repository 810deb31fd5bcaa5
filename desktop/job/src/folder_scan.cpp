/*
 * Lists the files and folders found under a chosen root. SetRoot trims trailing separators,
 * empties both lists and records the folders to visit: with sub-folders it adds every folder below
 * the root depth-first, each one after its own sub-folders, and then the root last. Scan then
 * walks those recorded folders, keeps the names that match the pattern and the wanted kind, and
 * appends each one with its mode, times and size. Scan appends without clearing, so each new scan
 * needs SetRoot first. Names are sorted within each folder so the order repeats from run to run.
 */
#include "selvane/job/folder_scan.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace selvane::job {
namespace {

// readdir reports "." and ".."; skipping them keeps collectSubfolders from recursing into the
// folder itself or its parent.
bool isDotOrDotDot(std::string_view name) { return name == "." || name == ".."; }

// The names in a folder, sorted so that every run lists them alike; nothing
// when the folder cannot be listed.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder stands for "/", which is what SetRoot leaves when the root was "/". The
    // unique_ptr closes the directory on every return.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "/" : folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isDotOrDotDot(entry->d_name)) names.emplace_back(entry->d_name);
    }
    // Plain string order, so "B" comes before "a" and the order does not depend on the file
    // system.
    std::sort(names.begin(), names.end());
    return names;
}

// With the empty root that stands for "/", "" + "/" + "x" gives "/x".
std::string join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

// "*.*" and "*" accept every name. This also covers names without a dot, such as "notes", which
// fnmatch alone would reject for "*.*".
bool MatchesScanPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    return ::fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), 0) == 0;
}

void CFolderScan::SetRoot(std::string_view folder, bool includeSubfolders) {
    root_ = std::string(folder);
    while (!root_.empty() && (root_.back() == '/' || root_.back() == '\\')) root_.pop_back();
    // entries_ is cleared here and not in Scan, so scans made after one SetRoot add to the same
    // list.
    folders_.clear();
    entries_.clear();
    // Sub-folders are collected before the root is appended, so the root is always the last
    // folder.
    if (includeSubfolders) collectSubfolders(root_);
    folders_.push_back(root_);
}

// A folder below is pushed after its own sub-folders: with root/a/b, the order is root/a/b, then
// root/a.
void CFolderScan::collectSubfolders(const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        const std::string path = join(folder, name);
        struct stat status {};
        // lstat: a link to a folder is not followed.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        collectSubfolders(path);
        folders_.push_back(path);
    }
}

// Each folder from SetRoot is listed again here, so files created after SetRoot are still found.
void CFolderScan::Scan(std::string_view pattern, bool takeFiles, bool takeFolders) {
    for (const std::string& folder : folders_) {
        for (const std::string& name : namesIn(folder)) {
            if (!MatchesScanPattern(name, pattern)) continue;
            FolderScanEntry entry;
            entry.path = join(folder, name);
            struct stat status {};
            // stat follows links, so a link to a folder counts as a folder. If stat fails, as with
            // a link whose target is gone, lstat describes the link itself. A name that both fail
            // on is skipped.
            if (::stat(entry.path.c_str(), &status) != 0 && ::lstat(entry.path.c_str(), &status) != 0) continue;
            entry.isFolder = S_ISDIR(status.st_mode);
            // A folder is kept only with takeFolders and any other entry only with takeFiles.
            if (entry.isFolder ? !takeFolders : !takeFiles) continue;
            entry.attributes = status.st_mode;
            // On POSIX, st_ctime is the time of the last status change, and that value is what is
            // stored as creationTime.
            entry.creationTime = status.st_ctime;
            entry.lastWriteTime = status.st_mtime;
            entry.size = static_cast<std::uint64_t>(status.st_size);
            entries_.push_back(std::move(entry));
        }
    }
}

}  // namespace selvane::job
