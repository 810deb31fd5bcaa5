// Compressed rich text, the form in which a message keeps its RTF body
// (PR_RTF_COMPRESSED): a 16-byte header (compressed size, raw size, magic,
// CRC) followed by either the raw bytes ("MELA") or LZ77 data ("LZFu") that
// refers back into a 4096-byte ring dictionary primed with common RTF text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::mapi::rtf {

inline constexpr std::uint32_t kMagicCompressed = 0x75465A4C;    // "LZFu"
inline constexpr std::uint32_t kMagicUncompressed = 0x414C454D;  // "MELA"
inline constexpr std::size_t kHeaderSize = 16;

// The checksum of the format: the reflected CRC-32 polynomial, started at 0
// and not inverted at the end.
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

enum class DecodeError {
    TooShort,          // fewer than 16 bytes, or the header's size runs past the data
    BadMagic,          // neither "LZFu" nor "MELA"
    BadChecksum,       // the CRC does not match the compressed data
    Truncated,         // the data ended before the end marker
    SizeMismatch,      // the output is not the size the header gives
};

struct DecodeResult {
    std::vector<std::uint8_t> data;
    std::optional<DecodeError> error;
    bool ok() const { return !error.has_value(); }
};

// Decodes either form. Never reads outside the input and never produces more
// than the header's raw size.
DecodeResult decompress(std::span<const std::uint8_t> input);

// Encodes with back-references into the dictionary. Throws
// std::length_error for input beyond the header's 32-bit sizes.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw);
// Encodes in the uncompressed form (header and the bytes as they are).
std::vector<std::uint8_t> storeUncompressed(std::span<const std::uint8_t> raw);

}  // namespace selvane::mapi::rtf

// A stream over a compressed-RTF property stream. Without MAPI_MODIFY it
// reads as the decompressed RTF (MAPI_E_CORRUPT_DATA when the data cannot be
// decoded; an empty stream reads as empty). With MAPI_MODIFY it starts with
// the decompressed contents (empty with MAPI_CREATE or when nothing
// decodes), takes reads, writes, seeks and size changes, and on Commit
// writes the compressed form (uncompressed with STORE_UNCOMPRESSED_RTF) over
// the whole underlying stream and commits that stream too.
HRESULT WrapCompressedRTFStream(LPSTREAM lpCompressedRTFStream, ULONG ulFlags,
                                LPSTREAM* lpUncompressedRTFStream);

inline constexpr ULONG RTF_SYNC_RTF_CHANGED = 0x00000001;
inline constexpr ULONG RTF_SYNC_BODY_CHANGED = 0x00000002;

// Brings a message's plain body and rich text into agreement after one of
// them changed: with RTF_SYNC_RTF_CHANGED the plain text of the RTF becomes
// PR_BODY; otherwise, with RTF_SYNC_BODY_CHANGED, PR_BODY becomes a simple
// RTF in PR_RTF_COMPRESSED. PR_RTF_IN_SYNC is set after either.
// *lpfMessageUpdated (when given) tells whether a property was written.
HRESULT RTFSync(LPMESSAGE lpMessage, ULONG ulFlags, BOOL* lpfMessageUpdated);
