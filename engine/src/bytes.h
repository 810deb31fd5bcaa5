// Big-endian field encoding for the container header, and a bounds-checked reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selvane::engine::detail {

using Bytes = std::vector<std::uint8_t>;

void putU8(Bytes& out, std::uint8_t value);
void putU16(Bytes& out, std::uint16_t value);
void putU32(Bytes& out, std::uint32_t value);
void putI64(Bytes& out, std::int64_t value);
void putBytes(Bytes& out, std::span<const std::uint8_t> bytes);
void putText(Bytes& out, std::string_view text);

// Writes through a raw pointer with no size check; the caller must provide eight writable bytes at
// `at`.
void storeU64(std::uint8_t* at, std::uint64_t value);

// Every read fails (returns false) instead of running past the end.
class Reader {
public:
    // The span only views the bytes, so they must outlive the Reader.
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool u8(std::uint8_t& value);
    bool u16(std::uint16_t& value);
    bool u32(std::uint32_t& value);
    bool i64(std::int64_t& value);
    bool take(std::size_t count, std::span<const std::uint8_t>& bytes);
    template <std::size_t N>
    bool copy(std::uint8_t (&target)[N]) { return copyInto(target, N); }
    bool copyInto(std::uint8_t* target, std::size_t count);
    bool text(std::size_t count, std::string& value);

    // Correct only while pos_ stays within data_; the reads fail rather than move past the end.
    std::size_t remaining() const { return data_.size() - pos_; }

private:
    std::span<const std::uint8_t> data_;
    // Offset of the next unread byte in data_.
    std::size_t pos_ = 0;
};

}  // namespace selvane::engine::detail
