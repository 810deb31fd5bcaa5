/*
 * Lays out and parses the container header. encodeHeader writes a 16-byte prefix (magic, format
 * version, cipher, flags, a zero byte, body length), then the body: salts, times, scrypt
 * parameters, extension and entries. readHeader works the other way. It checks the prefix, reads a
 * body of the stated length and the MAC after it, and keeps prefix and body verbatim in macedBytes
 * for the later MAC check. It then decodes the body into a fresh Header. Each entry is a kind
 * byte, a 16-bit payload length and the payload, so entries of kinds this build does not know can
 * be skipped.
 */
#include "header.h"

#include "selvane/engine/engine.h"

#include <algorithm>
#include <cstring>

namespace selvane::engine::detail {
namespace {

void encodeEntry(Bytes& out, const Entry& entry) {
    Bytes payload;
    if (entry.is(EntryKind::kComputerId)) {
        // The id length takes one byte, which is why kMaxIdTextSize is 255.
        putU8(payload, static_cast<std::uint8_t>(entry.idText.size()));
        putText(payload, entry.idText);
    }
    putBytes(payload, entry.nonce);
    putBytes(payload, entry.wrappedKey);
    // Kind and length come before the payload so a reader can skip a kind it does not know.
    putU8(out, entry.kind);
    putU16(out, static_cast<std::uint16_t>(payload.size()));
    putBytes(out, payload);
}

bool decodeEntryPayload(std::span<const std::uint8_t> payload, Entry& entry) {
    Reader reader(payload);
    if (entry.is(EntryKind::kComputerId)) {
        std::uint8_t idSize = 0;
        // A zero-length id counts as damage.
        if (!reader.u8(idSize) || idSize == 0 || !reader.text(idSize, entry.idText)) return false;
    }
    // Nonce and wrapped key have fixed sizes and leftover bytes count as damage, so each known
    // kind has exactly one valid payload length.
    return reader.copyInto(entry.nonce.data(), entry.nonce.size()) &&
           reader.copyInto(entry.wrappedKey.data(), entry.wrappedKey.size()) && reader.remaining() == 0;
}

int decodeBody(std::span<const std::uint8_t> body, Header& header) {
    Reader reader(body);
    std::uint8_t extensionSize = 0;
    std::uint16_t entryCount = 0;
    if (!reader.copyInto(header.containerSalt.data(), header.containerSalt.size()) ||
        !reader.i64(header.createdAt) || !reader.i64(header.expiresAt) || !reader.u8(header.scrypt.logN) ||
        !reader.u8(header.scrypt.r) || !reader.u8(header.scrypt.p) ||
        !reader.copyInto(header.passwordSalt.data(), header.passwordSalt.size()) || !reader.u8(extensionSize) ||
        !reader.text(extensionSize, header.extension) || !reader.u16(entryCount))
        return kDamaged;
    // The limit is checked before resize, so a count field cannot make the parser allocate up to
    // 65,535 entries; 4096 is the most accepted.
    if (header.expiresAt < 0 || entryCount > kMaxEntries) return kDamaged;
    header.entries.resize(entryCount);
    for (Entry& entry : header.entries) {
        std::uint16_t payloadSize = 0;
        std::span<const std::uint8_t> payload;
        if (!reader.u8(entry.kind) || !reader.u16(payloadSize) || !reader.take(payloadSize, payload)) return kDamaged;
        // An entry of unknown kind keeps only its kind byte: its payload is skipped and its nonce
        // and key stay zero.
        const bool known = entry.is(EntryKind::kComputerId) || entry.is(EntryKind::kPassword);
        if (known && !decodeEntryPayload(payload, entry)) return kDamaged;
    }
    // Bytes left over after the last entry make the body damaged.
    if (reader.remaining() != 0) return kDamaged;
    const bool usesPassword = header.passwordGuardsIds() || header.hasPasswordEntry();
    // Scrypt parameters matter only when a password is involved. A header without one carries
    // zeros, which acceptableScryptParams would refuse.
    if (usesPassword && !acceptableScryptParams(header.scrypt)) return kUnsupported;
    return kOk;
}

// Checks the fixed prefix and returns the body size through `bodySize`.
int decodePrefix(std::span<const std::uint8_t> prefix, std::uint32_t& bodySize) {
    if (prefix.size() < kPrefixSize || !std::equal(kMagic.begin(), kMagic.end(), prefix.begin()))
        return kNotAContainer;
    // The offsets follow encodeHeader: 8 is the version, 9 the cipher, 10 the flags, 11 a zero
    // byte, and 12 to 15 the body length.
    if (prefix[8] != kFormatVersion || prefix[9] != kCipherAes256Gcm) return kUnsupported;
    // A flag bit other than kFlagPasswordGuardsIds counts as damage, not as an unknown feature.
    if ((prefix[10] & ~kFlagPasswordGuardsIds) != 0 || prefix[11] != 0) return kDamaged;
    Reader reader(prefix.subspan(12, 4));
    reader.u32(bodySize);
    // kMaxBodySize is 2 << 20 = 2,097,152 bytes, which bounds the resize in readHeader.
    return bodySize <= kMaxBodySize ? kOk : kDamaged;
}

int finishHeader(ReadHeader& out) {
    // Reset, so no field from an earlier read survives when out is reused.
    out.header = Header{};
    // Flags live in the prefix, not the body, so they are copied from byte 10.
    out.header.flags = out.macedBytes[10];
    return decodeBody(std::span(out.macedBytes).subspan(kPrefixSize), out.header);
}

}  // namespace

bool Header::hasPasswordEntry() const {
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.is(EntryKind::kPassword); });
}

Bytes encodeHeader(const Header& header) {
    // The body is built first because the prefix needs its length.
    Bytes body;
    putBytes(body, header.containerSalt);
    putI64(body, header.createdAt);
    putI64(body, header.expiresAt);
    putU8(body, header.scrypt.logN);
    putU8(body, header.scrypt.r);
    putU8(body, header.scrypt.p);
    putBytes(body, header.passwordSalt);
    putU8(body, static_cast<std::uint8_t>(header.extension.size()));
    putText(body, header.extension);
    putU16(body, static_cast<std::uint16_t>(header.entries.size()));
    for (const Entry& entry : header.entries) encodeEntry(body, entry);

    Bytes out;
    putBytes(out, kMagic);
    putU8(out, kFormatVersion);
    putU8(out, kCipherAes256Gcm);
    putU8(out, header.flags);
    putU8(out, 0);
    putU32(out, static_cast<std::uint32_t>(body.size()));
    putBytes(out, body);
    return out;
}

int readHeader(ByteSource& source, ReadHeader& out) {
    out.macedBytes.assign(kPrefixSize, 0);
    const long got = readFully(source, out.macedBytes.data(), kPrefixSize);
    if (got < 0) return kIoError;
    // A short read shrinks the buffer so decodePrefix sees the true length: empty input, or the
    // eight magic bytes alone, give kNotAContainer.
    out.macedBytes.resize(static_cast<std::size_t>(got));
    std::uint32_t bodySize = 0;
    if (const int code = decodePrefix(out.macedBytes, bodySize); code != kOk) return code;
    out.macedBytes.resize(kPrefixSize + bodySize);
    const long gotBody = readFully(source, out.macedBytes.data() + kPrefixSize, bodySize);
    if (gotBody < 0) return kIoError;
    // After a valid prefix, a truncated body or MAC counts as damage, not as a foreign file.
    if (static_cast<std::size_t>(gotBody) != bodySize) return kDamaged;
    const long gotMac = readFully(source, out.mac.data(), out.mac.size());
    if (gotMac < 0) return kIoError;
    if (static_cast<std::size_t>(gotMac) != out.mac.size()) return kDamaged;
    return finishHeader(out);
}

int parseHeader(std::span<const std::uint8_t> container, ReadHeader& out) {
    SpanSource source(container);
    return readHeader(source, out);
}

}  // namespace selvane::engine::detail
