/*
 * Provides text helpers for file names and trimming, plus a full-write loop over a POSIX file
 * descriptor.
 */
#include "text_rules.h"

#include <unistd.h>

#include <cerrno>

namespace selvane::mailsend {

std::string BaseName(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    // Both separators count, so "a/b\c.txt" gives "c.txt". A bare "." or ".." becomes empty, so it
    // cannot name a folder.
    if (base == "." || base == "..") base.clear();
    return base;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // EINTR is retried. A write that returns 0 also counts as failure, which keeps the loop
        // from spinning forever.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    // Only spaces and tabs are removed, so "  a b\t" gives "a b", and text of nothing but blanks
    // gives "".
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace selvane::mailsend
