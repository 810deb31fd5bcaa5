/*
 * Implements AtomicOutput on POSIX calls. open() creates a hidden, uniquely named temporary file
 * beside the target, and the caller writes through fd(). commit() flushes, closes and renames that
 * file over the target, then flushes the folder so the rename lasts. release() instead hands the
 * closed temporary file to the caller. discard(), also run by the destructor and by a repeated
 * open, removes any temporary file still owned.
 */
#include "atomic_output.h"

#include "crypto.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <utility>
#include <unistd.h>

namespace selvane::engine::detail {
namespace {

// Gives sixteen lowercase hex digits from eight random bytes, or empty if the random source fails,
// which open() treats as failure.
std::string randomSuffix() {
    std::uint8_t raw[8];
    if (!randomBytes(raw)) return {};
    std::string text;
    char hex[3];
    for (std::uint8_t b : raw) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    return text;
}

// Flushing the folder makes the directory entry changed by rename durable. If the folder cannot be
// opened, the step is skipped.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicOutput::~AtomicOutput() { discard(); }

bool AtomicOutput::open(const std::filesystem::path& target) {
    discard();
    if (target.empty() || !target.has_filename()) return false;
    target_ = target;
    // O_EXCL makes a clash with an existing name fail with EEXIST, so another suffix is tried, up
    // to 16 times. Any other error ends the attempt.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string suffix = randomSuffix();
        if (suffix.empty()) return false;
        std::filesystem::path candidate = target;
        // Cut long names so the temporary name stays within the file-name limit.
        const std::string stem = target.filename().string().substr(0, 200);
        // For target "report.doc" this gives ".report.doc.<16 hex digits>.part" in the same
        // folder, which keeps the rename on one file system.
        candidate.replace_filename("." + stem + "." + suffix + ".part");
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) {
            temporary_ = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool AtomicOutput::commit() {
    if (fd_ < 0) return false;
    // Both fsync and close run even if the first fails, so the descriptor is always closed. The
    // data must be on disk before rename makes it visible.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    // Cleared so the destructor's discard has no name left to unlink.
    temporary_.clear();
    syncFolder(target_.parent_path());
    return true;
}

std::filesystem::path AtomicOutput::release() {
    if (fd_ < 0) return {};
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed) {
        discard();
        return {};
    }
    // Empties temporary_ so that discard no longer removes the file the caller now owns.
    return std::exchange(temporary_, {});
}

void AtomicOutput::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace selvane::engine::detail
