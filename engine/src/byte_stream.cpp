/*
 * Implements the byte streams. Sources read from a descriptor or step through a span, readFully
 * loops a source until the buffer is full or the input ends, and sinks write to a descriptor or
 * append to a vector.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace selvane::engine::detail {
namespace {

// 8 MiB: how much newly written data FdSink lets build up before asking the kernel to start
// writing it back.
constexpr std::uint64_t kWritebackStep = 8u << 20;

}  // namespace

// A short read is not the end; only a 0 stops early, so the count is below size only at the end of
// input. An error drops what was read and returns -1.
long readFully(ByteSource& source, std::uint8_t* into, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const long got = source.read(into + total, size - total);
        if (got < 0) return -1;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long>(total);
}

long FdSource::read(std::uint8_t* into, std::size_t size) {
    // Capped so the byte count always fits the long return value.
    size = std::min<std::size_t>(size, LONG_MAX);
    for (;;) {
        const ssize_t got = ::read(fd_, into, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -1;
    }
}

long SpanSource::read(std::uint8_t* into, std::size_t size) {
    const std::size_t count = std::min({size, data_.size(), static_cast<std::size_t>(LONG_MAX)});
    if (count != 0) std::memcpy(into, data_.data(), count);
    // Advancing the span makes the next read continue where this one stopped; at the end it
    // returns 0.
    data_ = data_.subspan(count);
    return static_cast<long>(count);
}

bool FdSink::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked, so the loop goes on with the rest and retries
        // on EINTR.
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        written_ += static_cast<std::uint64_t>(written);
    }
    // Checked once per call, so a single 20 MiB write starts one writeback covering all 20 MiB.
    if (written_ - writebackStarted_ >= kWritebackStep) startWriteback();
    return true;
}

void FdSink::startWriteback() {
    // Only a hint: on pipes or file systems without it, the final fsync does the work.
    ::sync_file_range(fd_, static_cast<off_t>(writebackStarted_), static_cast<off_t>(written_ - writebackStarted_),
                      SYNC_FILE_RANGE_WRITE);
    // Moved up whatever the hint did, since its result is not checked.
    writebackStarted_ = written_;
}

bool VectorSink::write(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return true;
}

}  // namespace selvane::engine::detail
