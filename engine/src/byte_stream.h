// Where container and document bytes come from and go to: a file descriptor or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace selvane::engine::detail {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; returns the count (0 at the end) or -1 on error.
    virtual long read(std::uint8_t* into, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

// Reads until `size` bytes or the end; returns the count or -1 on error.
long readFully(ByteSource& source, std::uint8_t* into, std::size_t size);

class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    long read(std::uint8_t* into, std::size_t size) override;

private:
    int fd_;
};

class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const std::uint8_t> data) : data_(data) {}
    long read(std::uint8_t* into, std::size_t size) override;

private:
    std::span<const std::uint8_t> data_;
};

// Writes to a file descriptor. For a file that will be flushed to disk at the
// end, it asks the kernel to start writing back every few MiB as they come, so
// that the final fsync waits for the tail only and not the whole file.
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(std::span<const std::uint8_t> bytes) override;
    std::uint64_t written() const { return written_; }

private:
    void startWriteback();

    int fd_;
    std::uint64_t written_ = 0;
    std::uint64_t writebackStarted_ = 0;
};

class VectorSink final : public ByteSink {
public:
    explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace selvane::engine::detail
