// An output file that appears at its path only when complete: written to a
// temporary file in the same folder (created exclusively, mode 0600), flushed to
// disk and renamed into place by commit(). Without commit, the temporary file is
// removed and whatever was at the path before is left as it was.
#pragma once

#include <filesystem>

namespace selvane::engine::detail {

class AtomicOutput {
public:
    AtomicOutput() = default;
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    bool open(const std::filesystem::path& target);
    int fd() const { return fd_; }
    bool commit();
    // Closes the complete temporary file without flushing or renaming it and
    // hands its path over; the caller now owns it. Empty on failure.
    std::filesystem::path release();

private:
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

}  // namespace selvane::engine::detail
