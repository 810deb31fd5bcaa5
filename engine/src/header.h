// The container header: its fields, its encoding and its parser. The parser only
// checks structure; authenticity is checked against the header MAC once the
// content key has been unwrapped.
#pragma once

#include "byte_stream.h"
#include "bytes.h"
#include "crypto.h"
#include "password_keys.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selvane::engine::detail {

inline constexpr std::array<std::uint8_t, 8> kMagic{0x89, 'S', 'L', 'V', '\r', '\n', 0x1a, '\n'};
inline constexpr std::uint8_t kFormatVersion = 1;
inline constexpr std::uint8_t kCipherAes256Gcm = 1;
inline constexpr std::uint8_t kFlagPasswordGuardsIds = 0x01;
inline constexpr std::size_t kPrefixSize = 16;
inline constexpr std::size_t kContainerSaltSize = 32;
inline constexpr std::size_t kWrappedKeySize = kKeySize + kTagSize;
inline constexpr std::size_t kMaxIdTextSize = 255;
inline constexpr std::size_t kMaxExtensionSize = 255;
inline constexpr std::size_t kMaxEntries = 4096;
inline constexpr std::uint32_t kMaxBodySize = 2u << 20;

enum class EntryKind : std::uint8_t { kComputerId = 1, kPassword = 2 };

struct Entry {
    std::uint8_t kind = 0;  // an EntryKind, or a kind this build does not know
    std::string idText;     // Computer-ID entries only, as given at encryption
    Nonce nonce{};
    std::array<std::uint8_t, kWrappedKeySize> wrappedKey{};
    bool is(EntryKind k) const { return kind == static_cast<std::uint8_t>(k); }
};

struct Header {
    std::uint8_t flags = 0;
    std::array<std::uint8_t, kContainerSaltSize> containerSalt{};
    std::int64_t createdAt = 0;
    std::int64_t expiresAt = 0;
    ScryptParams scrypt{};  // all zero when no password is involved
    PasswordSalt passwordSalt{};
    std::string extension;
    std::vector<Entry> entries;

    bool passwordGuardsIds() const { return (flags & kFlagPasswordGuardsIds) != 0; }
    bool hasPasswordEntry() const;
};

// A header as read: the fields, the exact bytes the MAC covers, and the MAC.
struct ReadHeader {
    Header header;
    Bytes macedBytes;
    Mac mac{};
};

// Encodes magic, prefix and body: the bytes the header MAC covers.
Bytes encodeHeader(const Header& header);

// Result codes: kOk, kNotAContainer (too short or wrong magic), kUnsupported
// (version, cipher or scrypt parameters unknown), kDamaged (malformed after a
// valid prefix), kIoError.
int readHeader(ByteSource& source, ReadHeader& out);
int parseHeader(std::span<const std::uint8_t> container, ReadHeader& out);

}  // namespace selvane::engine::detail
