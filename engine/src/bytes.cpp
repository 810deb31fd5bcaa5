/*
 * Big-endian encoding and decoding of header fields. The put functions append values to a Bytes
 * buffer, and Reader reads them back from a span, moving its position only when enough bytes
 * remain. Each Reader call returns false and leaves both the value and the position unchanged when
 * the data runs short. A parser can therefore chain the calls and stop at the first failure.
 */
#include "bytes.h"

#include <cstring>

namespace selvane::engine::detail {

void putU8(Bytes& out, std::uint8_t value) { out.push_back(value); }

// Most significant byte first: 0x1234 appends 0x12, then 0x34.
void putU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putU32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putI64(Bytes& out, std::int64_t value) {
    std::uint8_t raw[8];
    // A negative value goes through its two's-complement bit pattern, so -1 is written as eight
    // 0xff bytes.
    storeU64(raw, static_cast<std::uint64_t>(value));
    out.insert(out.end(), raw, raw + 8);
}

void putBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void putText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// at[7] gets the lowest byte and the loop works back, so 0x0102 leaves at[6] = 0x01, at[7] = 0x02
// and zeros before.
void storeU64(std::uint8_t* at, std::uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        at[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

bool Reader::take(std::size_t count, std::span<const std::uint8_t>& bytes) {
    // Checked before anything moves, so a failed take leaves the reader where it was.
    if (count > remaining()) return false;
    // The span points into the reader's data; it is not a copy.
    bytes = data_.subspan(pos_, count);
    pos_ += count;
    return true;
}

bool Reader::copyInto(std::uint8_t* target, std::size_t count) {
    std::span<const std::uint8_t> bytes;
    if (!take(count, bytes)) return false;
    // memcpy is skipped for zero bytes, where the span's pointer may be null.
    if (count != 0) std::memcpy(target, bytes.data(), count);
    return true;
}

bool Reader::u8(std::uint8_t& value) { return copyInto(&value, 1); }

bool Reader::u16(std::uint16_t& value) {
    std::uint8_t raw[2];
    if (!copy(raw)) return false;
    value = static_cast<std::uint16_t>((raw[0] << 8) | raw[1]);
    return true;
}

bool Reader::u32(std::uint32_t& value) {
    std::uint8_t raw[4];
    if (!copy(raw)) return false;
    value = (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) | (std::uint32_t{raw[2]} << 8) | raw[3];
    return true;
}

bool Reader::i64(std::int64_t& value) {
    std::uint8_t raw[8];
    if (!copy(raw)) return false;
    std::uint64_t v = 0;
    for (std::uint8_t b : raw) v = (v << 8) | b;
    // Converting back restores negative values, undoing putI64: eight 0xff bytes read as -1.
    value = static_cast<std::int64_t>(v);
    return true;
}

bool Reader::text(std::size_t count, std::string& value) {
    std::span<const std::uint8_t> bytes;
    if (!take(count, bytes)) return false;
    // Bytes are copied as they are, zero bytes included; no text encoding is checked.
    value.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace selvane::engine::detail
