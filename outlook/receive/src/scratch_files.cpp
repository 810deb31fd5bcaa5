/*
 * Thin receive-side wrappers over the mailsend scratch-file helpers, plus reduction of names taken
 * from messages and deletion of single files.
 */
#include "scratch_files.h"

#include <unistd.h>

#include <cerrno>

namespace selvane::mailreceive {

std::string CreateWorkingFolder() { return mailsend::CreateScratchFolder(); }

bool RemoveWorkingFolder(const std::string& folder) {
    // An empty name counts as removed, so a folder that was never created needs no special case.
    return folder.empty() || mailsend::RemoveScratchFolder(folder);
}

std::string BaseName(const std::string& name) {
    const std::size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    // For example "../../escape.txt" gives "escape.txt", and "C:\dir\" leaves nothing and gives
    // "attachment".
    if (base.empty() || base == "." || base == "..") return "attachment";
    return base;
}

std::optional<ReservedFile> ReserveUniqueFile(const std::string& folder, const std::string& base,
                                              const std::string& extension) {
    return mailsend::CreateUniqueFile(folder, base, extension);
}

void DeleteFile(const std::string& path) {
    if (path.empty()) return;
    // A file that is already gone counts as deleted; any other error gets one more attempt, whose
    // result is ignored.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ::unlink(path.c_str());
}

}  // namespace selvane::mailreceive
