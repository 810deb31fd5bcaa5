// The compressed-RTF codec.
#include "selvane/mapi/compressed_rtf.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace selvane::mapi::rtf {

namespace {

// A 4096-slot dictionary gives 12-bit offsets. Lengths 2 to 17 are stored as length - 2 in 4 bits.
// kMaxChainSteps caps how many earlier positions are tried at each input position.
constexpr std::size_t kDictionarySize = 4096;
constexpr std::size_t kMinMatch = 2;
constexpr std::size_t kMaxMatch = 17;
constexpr int kMaxChainSteps = 256;

// The text every dictionary starts with; writing begins right after it.
constexpr std::string_view kDictionaryPrefix =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}"
    "{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript \\fdecor MS Sans SerifSymbolArialTimes New RomanCourier"
    "{\\colortbl\\red0\\green0\\blue0\r\n\\par \\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
// Decoding starts writing at slot 207, so the prefix's length is part of the format.
static_assert(kDictionaryPrefix.size() == 207);

// Builds the reflected CRC-32 lookup table at compile time by shifting each index through eight
// bits.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Little-endian. The caller must make sure at + 3 is inside the span.
std::uint32_t readLe32(std::span<const std::uint8_t> data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

void writeLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The header has four little-endian fields: compSize, rawSize, magic and crc, followed by the
// contents. compSize counts the contents plus 12, the three fields after it. The check makes sure
// that sum fits in 32 bits.
std::vector<std::uint8_t> withHeader(std::uint32_t magic, std::size_t rawSize,
                                     std::span<const std::uint8_t> contents, std::uint32_t crc)
{
    if (contents.size() > 0xFFFFFFFFu - 12 || rawSize > 0xFFFFFFFFu) {
        throw std::length_error("compressed RTF larger than its 32-bit header can describe");
    }
    std::vector<std::uint8_t> out(kHeaderSize + contents.size());
    writeLe32(out, 0, static_cast<std::uint32_t>(contents.size() + 12));
    writeLe32(out, 4, static_cast<std::uint32_t>(rawSize));
    writeLe32(out, 8, magic);
    writeLe32(out, 12, crc);
    std::copy(contents.begin(), contents.end(), out.begin() + kHeaderSize);
    return out;
}

// Writes tokens in runs of eight, each run led by its control byte.
class TokenWriter {
public:
    void literal(std::uint8_t byte)
    {
        startToken(false);
        out_.push_back(byte);
    }
    // Writes the word big-endian: 12 bits of offset, then 4 bits of length. Example: offset 207,
    // length 5 gives (207 << 4) | 3 = 0x0CF3, written as 0x0C, 0xF3.
    void reference(std::size_t offset, std::size_t length)
    {
        startToken(true);
        const auto word = static_cast<std::uint16_t>((offset << 4) | (length - kMinMatch));
        out_.push_back(static_cast<std::uint8_t>(word >> 8));
        out_.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    std::vector<std::uint8_t>& bytes() { return out_; }

private:
    // bit_ starts at 8, so the first token opens a control byte. Bits are used from least
    // significant up; a set bit marks a reference. A final run of fewer than eight tokens leaves
    // its upper bits clear.
    void startToken(bool isReference)
    {
        if (bit_ == 8) {
            control_ = out_.size();
            out_.push_back(0);
            bit_ = 0;
        }
        if (isReference) {
            out_[control_] = static_cast<std::uint8_t>(out_[control_] | (1u << bit_));
        }
        ++bit_;
    }

    std::vector<std::uint8_t> out_;
    std::size_t control_ = 0;
    int bit_ = 8;
};

}  // namespace

// Uses the table one byte at a time. No inversion is applied before or after, so the result
// depends only on the starting value passed in.
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc)
{
    for (std::uint8_t byte : data) {
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

DecodeResult decompress(std::span<const std::uint8_t> input)
{
    DecodeResult result;
    if (input.size() < kHeaderSize) {
        result.error = DecodeError::TooShort;
        return result;
    }
    const std::uint32_t compSize = readLe32(input, 0);
    const std::uint32_t rawSize = readLe32(input, 4);
    const std::uint32_t magic = readLe32(input, 8);
    const std::uint32_t crc = readLe32(input, 12);
    // compSize < 12 is tested first so that compSize - 12 can't wrap around. The contents must fit
    // in the bytes that follow the header.
    if (compSize < 12 || compSize - 12 > input.size() - kHeaderSize) {
        result.error = DecodeError::TooShort;
        return result;
    }
    const auto contents = input.subspan(kHeaderSize, compSize - 12);

    // The uncompressed form has no CRC check. Its first rawSize bytes are the data and any
    // trailing bytes are ignored.
    if (magic == kMagicUncompressed) {
        if (rawSize > contents.size()) {
            result.error = DecodeError::Truncated;
            return result;
        }
        result.data.assign(contents.begin(), contents.begin() + rawSize);
        return result;
    }
    if (magic != kMagicCompressed) {
        result.error = DecodeError::BadMagic;
        return result;
    }
    // The checksum covers only the contents after the header.
    if (crc32(contents) != crc) {
        result.error = DecodeError::BadChecksum;
        return result;
    }

    std::array<std::uint8_t, kDictionarySize> dictionary{};
    std::copy(kDictionaryPrefix.begin(), kDictionaryPrefix.end(), dictionary.begin());
    std::size_t writePos = kDictionaryPrefix.size();
    // Each two input bytes give at most 17 output bytes; never trust the
    // header's size for the reservation alone.
    result.data.reserve(std::min<std::size_t>(rawSize, contents.size() * 9));

    // Refuses to go past rawSize. Each output byte is also written into the ring so later
    // references can reach it.
    auto emit = [&](std::uint8_t byte) {
        if (result.data.size() == rawSize) {
            return false;
        }
        result.data.push_back(byte);
        dictionary[writePos] = byte;
        writePos = (writePos + 1) % kDictionarySize;
        return true;
    };

    std::size_t pos = 0;
    for (;;) {
        if (pos >= contents.size()) {
            break;
        }
        const std::uint8_t control = contents[pos++];
        for (int bit = 0; bit < 8; ++bit) {
            if (pos >= contents.size()) {
                break;
            }
            if ((control & (1u << bit)) == 0) {
                if (!emit(contents[pos++])) {
                    result.error = DecodeError::SizeMismatch;
                    return result;
                }
                continue;
            }
            // A reference needs two bytes. If pos + 1 is already at the end, fewer than two
            // remain.
            if (pos + 1 >= contents.size()) {
                result.error = DecodeError::Truncated;
                return result;
            }
            const unsigned word = static_cast<unsigned>(contents[pos]) << 8 | contents[pos + 1];
            pos += 2;
            const std::size_t offset = word >> 4;
            const std::size_t length = (word & 0xF) + kMinMatch;
            // The end marker is a reference to the slot about to be written; its length field is
            // ignored. By that point the output must already be exactly rawSize.
            if (offset == writePos) {
                if (result.data.size() != rawSize) {
                    result.error = DecodeError::SizeMismatch;
                }
                return result;
            }
            // Copying one byte at a time lets a reference read bytes it has just written. Example:
            // offset one behind writePos with length 5 repeats the last byte five times.
            for (std::size_t k = 0; k < length; ++k) {
                if (!emit(dictionary[(offset + k) % kDictionarySize])) {
                    result.error = DecodeError::SizeMismatch;
                    return result;
                }
            }
        }
    }
    // The data ran out before the end marker; accept it only when the output
    // is already complete.
    if (result.data.size() != rawSize) {
        result.error = DecodeError::Truncated;
    }
    return result;
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw)
{
    // Work over the prefix followed by the input: absolute index i sits at
    // dictionary slot i % 4096 once written, and stays readable while it is
    // among the last 4095 bytes written.
    const std::size_t prefix = kDictionaryPrefix.size();
    // Keeps every absolute index in the 32-bit chain arrays below kNone, and keeps the sizes
    // within what the header can hold.
    if (raw.size() > 0xFFFFFFF0u - prefix) {
        throw std::length_error("RTF larger than its 32-bit header can describe");
    }
    std::vector<std::uint8_t> text(kDictionaryPrefix.begin(), kDictionaryPrefix.end());
    text.insert(text.end(), raw.begin(), raw.end());

    // Chains of earlier positions by a small hash of their first two bytes;
    // every candidate is verified byte by byte, so collisions only cost time.
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> head(1u << 14, kNone);
    std::vector<std::uint32_t> previous(text.size(), kNone);
    // Mixes two bytes into a 14-bit key. Because it reads text[i + 1], callers first check that i
    // + 1 is in range.
    auto keyAt = [&](std::size_t i) { return ((static_cast<std::size_t>(text[i]) << 6) ^ text[i + 1]) & 0x3FFF; };
    auto insert = [&](std::size_t i) {
        if (i + 1 < text.size()) {
            const std::size_t key = keyAt(i);
            previous[i] = head[key];
            head[key] = static_cast<std::uint32_t>(i);
        }
    };
    // The prefix positions are hashed first, so the first input bytes can match text in the
    // prefix.
    for (std::size_t i = 0; i < prefix; ++i) {
        insert(i);
    }

    TokenWriter writer;
    std::size_t at = prefix;
    while (at < text.size()) {
        std::size_t bestLength = 0;
        std::size_t bestStart = 0;
        if (at + 1 < text.size()) {
            // Example: at 5000 gives oldest 905. Position 904 would map to slot 904 = 5000 % 4096,
            // which is the slot about to be written, and the decoder would read that offset as the
            // end marker. The chain runs newest to oldest, so the loop ends at the first candidate
            // that is too old.
            const std::size_t oldest = at >= kDictionarySize - 1 ? at - (kDictionarySize - 1) : 0;
            const std::size_t limit = std::min(kMaxMatch, text.size() - at);
            int steps = 0;
            for (std::size_t candidate = head[keyAt(at)];
                 candidate != kNone && candidate >= oldest && steps < kMaxChainSteps;
                 candidate = previous[candidate], ++steps) {
                std::size_t length = 0;
                // candidate + length may reach at or beyond. Those are bytes this same reference
                // produces, which matches how the decoder copies one byte at a time.
                while (length < limit && text[candidate + length] == text[at + length]) {
                    ++length;
                }
                // On equal lengths the older position wins: the chain runs
                // from newest to oldest.
                if (length >= bestLength && length >= kMinMatch) {
                    bestLength = length;
                    bestStart = candidate;
                }
            }
        }
        // Every position covered by a reference is inserted, so later searches can match inside
        // it.
        if (bestLength >= kMinMatch) {
            writer.reference(bestStart % kDictionarySize, bestLength);
            for (std::size_t k = 0; k < bestLength; ++k) {
                insert(at + k);
            }
            at += bestLength;
        } else {
            writer.literal(text[at]);
            insert(at);
            ++at;
        }
    }
    // The end marker: a reference to the slot about to be written.
    writer.reference(at % kDictionarySize, kMinMatch);

    // The CRC covers only the token bytes, which is what decompress checks.
    const auto& contents = writer.bytes();
    return withHeader(kMagicCompressed, raw.size(), contents, crc32(contents));
}

// The CRC field is 0. decompress doesn't check it for this form.
std::vector<std::uint8_t> storeUncompressed(std::span<const std::uint8_t> raw)
{
    return withHeader(kMagicUncompressed, raw.size(), raw, 0);
}

}  // namespace selvane::mapi::rtf
