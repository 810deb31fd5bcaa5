// Our HMAC-SHA256 and HKDF against the published test cases of RFC 4231 and
// RFC 5869: every key, Computer ID and header MAC rests on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypto.h"

namespace selvane::engine::detail {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> run(std::uint8_t first, std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

template <typename Bytes>
std::string hex(const Bytes& bytes) {
    std::string out;
    char digits[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

TEST(Primitives, HmacSha256MatchesRfc4231) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> data;
        const char* mac;
    };
    const Case cases[] = {
        {"short key", bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"key longer than a block is hashed first", std::vector<std::uint8_t>(131, 0xaa),
         bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(hmacSha256(c.key, c.data)), c.mac) << c.name;
}

TEST(Primitives, HkdfSha256MatchesTheFirstBlockOfRfc5869) {
    const std::vector<std::uint8_t> ikm(22, 0x0b);
    Key key;
    ASSERT_TRUE(hkdf(ikm, run(0x00, 13), std::string(reinterpret_cast<const char*>(run(0xf0, 10).data()), 10), key));
    EXPECT_EQ(hex(key.bytes), "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf");
    // No salt stands for a block of zeros, and the info may be empty.
    ASSERT_TRUE(hkdf(ikm, {}, "", key));
    EXPECT_EQ(hex(key.bytes), "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d");
}

}  // namespace
}  // namespace selvane::engine::detail
