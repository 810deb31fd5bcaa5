/*
 * Tests the compressed RTF codec against published worked examples, random and real round trips,
 * the checksum, the uncompressed form and damaged input. Each packed form starts with a 16-byte
 * header of four little-endian words: the size of what follows the size word, the raw size, a
 * magic value and a checksum of the contents. reheader builds such headers, so damaged contents
 * still pass the checksum and reach the decoder's later checks.
 */
#include "selvane/mapi/compressed_rtf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rtf_fixtures.h"

namespace {

using namespace selvane::mapi::rtf;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A named pair of packed bytes and the raw text they stand for, used for both decoding and
// encoding.
struct KnownAnswer {
    const char* name;
    Bytes compressed;
    std::string raw;
};

// The worked examples of the public format description: one with plain
// literals and dictionary references to the primed prefix, one whose
// reference overlaps the bytes it is producing.
const std::vector<KnownAnswer>& knownAnswers()
{
    static const std::vector<KnownAnswer> cases = {
        {"prefix references",
         {0x2d, 0x00, 0x00, 0x00, 0x2b, 0x00, 0x00, 0x00, 0x4c, 0x5a, 0x46, 0x75, 0xf1, 0xc5, 0xc7, 0xa7,
          0x03, 0x00, 0x0a, 0x00, 0x72, 0x63, 0x70, 0x67, 0x31, 0x32, 0x35, 0x42, 0x32, 0x0a, 0xf3, 0x20,
          0x68, 0x65, 0x6c, 0x09, 0x00, 0x20, 0x62, 0x77, 0x05, 0xb0, 0x6c, 0x64, 0x7d, 0x0a, 0x80, 0x0f,
          0xa0},
         "{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n"},
        {"overlapping run",
         {0x1a, 0x00, 0x00, 0x00, 0x1c, 0x00, 0x00, 0x00, 0x4c, 0x5a, 0x46, 0x75, 0xe2, 0xd4, 0x4b, 0x51,
          0x41, 0x00, 0x04, 0x20, 0x57, 0x58, 0x59, 0x5a, 0x0d, 0x6e, 0x7d, 0x01, 0x0e, 0xb0},
         "{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}"},
    };
    return cases;
}

TEST(CompressedRtf, DecodesThePublishedExamples)
{
    for (const auto& example : knownAnswers()) {
        SCOPED_TRACE(example.name);
        const auto result = decompress(example.compressed);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(std::string(result.data.begin(), result.data.end()), example.raw);
    }
}

TEST(CompressedRtf, EncodesThePublishedExamplesByteForByte)
{
    // Greedy longest matches give the same tokens as the worked examples.
    for (const auto& example : knownAnswers()) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(compress(bytesOf(example.raw)), example.compressed);
    }
}

TEST(CompressedRtf, ChecksumIsTheReflectedCrc32WithoutInversion)
{
    // The same table gives the common CRC-32 check value once the usual
    // pre- and post-inversion are applied around it.
    const Bytes check = bytesOf("123456789");
    EXPECT_EQ(~crc32(check, 0xFFFFFFFFu), 0xCBF43926u);
    // With no seed the checksum of nothing is zero, because no inversion is applied.
    EXPECT_EQ(crc32({}), 0u);
    // The header of each example carries the checksum of its contents.
    for (const auto& example : knownAnswers()) {
        const auto contents = std::span<const std::uint8_t>(example.compressed).subspan(kHeaderSize);
        // Reads the little-endian checksum from header bytes 12 to 15; the top byte is cast so
        // that the shift by 24 is done on an unsigned value rather than on the promoted int.
        const std::uint32_t stored = example.compressed[12] | example.compressed[13] << 8 |
                                     example.compressed[14] << 16 |
                                     static_cast<std::uint32_t>(example.compressed[15]) << 24;
        EXPECT_EQ(crc32(contents), stored) << example.name;
    }
}

TEST(CompressedRtf, ReadsAndWritesTheUncompressedForm)
{
    // The size word 19 is the seven raw bytes plus the twelve header bytes after it; the
    // uncompressed form has its own magic and a zero checksum, and its contents are the raw bytes.
    const Bytes stored = {0x13, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 'M', 'E', 'L', 'A',
                          0x00, 0x00, 0x00, 0x00, '{', '\\', 'r', 't', 'f', '1', '}'};
    const auto result = decompress(stored);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(std::string(result.data.begin(), result.data.end()), "{\\rtf1}");
    // Storing uncompressed must reproduce this exact header.
    EXPECT_EQ(storeUncompressed(bytesOf("{\\rtf1}")), stored);
}

Bytes randomBytes(std::mt19937& rng, std::size_t size, int alphabet)
{
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(pick(rng));
    }
    return out;
}

TEST(CompressedRtf, RoundTripsRandomAndRealData)
{
    // A fixed seed makes each run produce the same inputs.
    std::mt19937 rng(20261213);
    std::vector<Bytes> inputs = {{}, {0x00}, {'{', '}'}};
    // Besides the empty, one-byte and two-byte inputs, sizes just below, at and above 4096 and one
    // far larger are tried, each as random bytes and as a three-symbol alphabet.
    for (std::size_t size : {17u, 18u, 4095u, 4096u, 4097u, 70000u}) {
        inputs.push_back(randomBytes(rng, size, 256));  // incompressible
        inputs.push_back(randomBytes(rng, size, 3));    // long runs and repeats
    }
    std::string real = selvane::mapi::testing::wordProcessorRtf();
    inputs.push_back(bytesOf(real));
    std::string large;
    while (large.size() < 50000) {
        large += real;  // repeats far apart: the ring dictionary wraps many times
    }
    inputs.push_back(bytesOf(large));

    for (const Bytes& raw : inputs) {
        SCOPED_TRACE(raw.size());
        const Bytes packed = compress(raw);
        const auto unpacked = decompress(packed);
        ASSERT_TRUE(unpacked.ok());
        EXPECT_EQ(unpacked.data, raw);
        // The stored form is checked as well, so both decoder paths see each input.
        const auto viaStored = decompress(storeUncompressed(raw));
        ASSERT_TRUE(viaStored.ok());
        EXPECT_EQ(viaStored.data, raw);
    }
    // Real RTF shrinks.
    EXPECT_LT(compress(bytesOf(large)).size(), large.size() / 4);
}

// Wraps contents in a compressed-form header whose size and checksum match them, so a test can
// change the contents or the raw size and still pass the checksum check.
Bytes reheader(Bytes contents, std::uint32_t rawSize)
{
    Bytes out(16);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    // The size word counts the twelve header bytes after itself plus the contents.
    put(0, static_cast<std::uint32_t>(contents.size() + 12));
    put(4, rawSize);
    put(8, kMagicCompressed);
    put(12, crc32(contents));
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

TEST(CompressedRtf, RefusesDamagedInput)
{
    const Bytes good = knownAnswers()[0].compressed;
    const Bytes contents(good.begin() + 16, good.end());
    auto modified = [&](auto change) {
        Bytes copy = good;
        change(copy);
        return copy;
    };
    struct Case {
        const char* name;
        Bytes input;
        DecodeError expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, DecodeError::TooShort},
        {"half a header", Bytes(good.begin(), good.begin() + 8), DecodeError::TooShort},
        {"size beyond the data", Bytes(good.begin(), good.end() - 1), DecodeError::TooShort},
        {"size below the header", modified([](Bytes& b) { b[0] = 11; }), DecodeError::TooShort},
        {"unknown magic", modified([](Bytes& b) { b[8] = 'X'; }), DecodeError::BadMagic},
        {"flipped data byte", modified([](Bytes& b) { b[30] ^= 0x01; }), DecodeError::BadChecksum},
        {"raw size too small", modified([](Bytes& b) { b[4] = 0x20; }), DecodeError::SizeMismatch},
        {"raw size too large", modified([](Bytes& b) { b[4] = 0x2c; }), DecodeError::SizeMismatch},
        {"huge raw size", modified([](Bytes& b) { b[7] = 0x7f; }), DecodeError::SizeMismatch},
        // Checksum made to match, but the data stops before the end marker.
        {"no end marker", reheader(Bytes(contents.begin(), contents.end() - 3), 43), DecodeError::Truncated},
        {"half a reference", reheader(Bytes(contents.begin(), contents.end() - 1), 43), DecodeError::Truncated},
        {"uncompressed form shorter than its size",
         Bytes{0x0d, 0, 0, 0, 0x05, 0, 0, 0, 'M', 'E', 'L', 'A', 0, 0, 0, 0, 'a'}, DecodeError::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = decompress(c.input);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(*result.error, c.expected);
    }
}

TEST(CompressedRtf, SurvivesRandomDamageWithAValidChecksum)
{
    // Damage that the checksum cannot catch must still be decoded safely;
    // the sanitizer builds turn any stray access into a failure here.
    std::mt19937 rng(7);
    const Bytes packed = compress(bytesOf(selvane::mapi::testing::wordProcessorRtf()));
    const Bytes contents(packed.begin() + 16, packed.end());
    // Positions cover only the contents, and reheader rebuilds an intact header around them.
    std::uniform_int_distribution<std::size_t> at(0, contents.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = contents;
        for (int k = 0; k < 3; ++k) {
            damaged[at(rng)] = static_cast<std::uint8_t>(byte(rng));
        }
        // The raw size is read from the low two header bytes of the undamaged form.
        const auto result = decompress(reheader(damaged, static_cast<std::uint32_t>(packed[4] | packed[5] << 8)));
        refused += result.ok() ? 0 : 1;
        if (result.ok()) {
            // Damaged input that still decodes must yield exactly the stated raw size.
            EXPECT_EQ(result.data.size(), static_cast<std::size_t>(packed[4] | packed[5] << 8));
        }
    }
    // Some damage must be caught by the decoder's own checks, beyond the checksum.
    EXPECT_GT(refused, 0);
}

}  // namespace
