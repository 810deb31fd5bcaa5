// Containers that were changed after encryption are refused: any byte flipped,
// chunks cut off, swapped, dropped or added, header fields edited.
#include "engine_test_support.h"

#include "chunk_stream.h"
#include "header.h"

namespace selvane::engine::testing {
namespace {

using detail::kSealedChunkSize;

// Where the payload starts: after the header and its MAC.
std::size_t payloadOffset(const Bytes& container) {
    // parseHeader returns the bytes the MAC covers in macedBytes; the MAC follows them, so the
    // payload starts kMacSize bytes after them.
    detail::ReadHeader read;
    EXPECT_EQ(detail::parseHeader(container, read), kOk);
    return read.macedBytes.size() + detail::kMacSize;
}

// Joins the spans, in order, into one new vector.
Bytes concat(std::initializer_list<std::span<const std::uint8_t>> parts) {
    Bytes out;
    for (auto part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

class Tamper : public EngineTest {
protected:
    // Decrypts into an output prefilled with 0x55 and checks that a failed call leaves it exactly
    // so, meaning no partial plaintext reaches the caller.
    int open(const Bytes& container, const DecryptOptions& options) {
        Bytes out{0x55};
        const int code = decryptBuffer(container, out, options);
        if (code != kOk) {
            EXPECT_EQ(out, Bytes{0x55}) << "output touched on failure";
        }
        return code;
    }
};

TEST_F(Tamper, EverySingleByteFlipIsRefused) {
    struct Kind {
        const char* name;
        EncryptOptions encrypt;
        DecryptOptions decrypt;
        std::vector<std::uint8_t> masks;
    };
    // The extension and the 30 days put those header fields into the container, so flipping them
    // is tested too.
    EncryptOptions withExtension = forIds({"1a2b", "c3d4"}, "", 30);
    withExtension.originalExtension = ".doc";
    // Flipping the password salt costs a key derivation each time, so one mask there.
    const Kind kinds[] = {
        {"ids", withExtension, as("c3d4"), {0x01, 0x80, 0xff}},
        {"ids and password", forIds({"1a2b"}, "pw", 30), as("1a2b", "pw"), {0x01}},
        {"password only", forPassword("pw"), as("z", "pw"), {0x01}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes container = seal(patternBytes(300), kind.encrypt);
        ASSERT_EQ(open(container, kind.decrypt), kOk);
        const std::size_t payload = payloadOffset(container);
        // Every offset, header included, under every mask.
        for (std::size_t offset = 0; offset < container.size(); ++offset) {
            for (std::uint8_t mask : kind.masks) {
                Bytes changed = container;
                // XOR always changes the byte: 0x01 flips the lowest bit, 0x80 the highest, and
                // 0xff all eight.
                changed[offset] ^= mask;
                const int code = open(changed, kind.decrypt);
                EXPECT_NE(code, kOk) << "offset " << offset << " mask " << int(mask);
                // The MAC and the payload have no other way to fail.
                if (offset >= payload - detail::kMacSize) {
                    // From the MAC's first byte onward the code must be kDamaged; flips in earlier
                    // header bytes only need to fail with some code other than kOk.
                    EXPECT_EQ(code, kDamaged) << "offset " << offset;
                }
            }
        }
    }
}

TEST_F(Tamper, TruncationAtEveryChunkBoundaryAndBetween) {
    // Three full chunks plus 100 bytes, so the payload ends in a short last chunk.
    const Bytes container = seal(patternBytes(3 * detail::kChunkSize + 100), forIds({"a"}));
    const std::size_t payload = payloadOffset(container);
    // Pins the layout the cuts rely on: each full chunk seals to kSealedChunkSize, and the
    // 100-byte chunk seals to 100 + kTagSize.
    ASSERT_EQ(container.size(), payload + 3 * kSealedChunkSize + 100 + detail::kTagSize);
    // Cuts at the payload start, one byte in, after each full chunk, mid-chunk, one byte short,
    // and without the last tag; cuts that end exactly on a chunk boundary must fail too, so the
    // end of the stream is checked.
    const std::size_t cuts[] = {payload,
                                payload + 1,
                                payload + kSealedChunkSize,
                                payload + 2 * kSealedChunkSize,
                                payload + 3 * kSealedChunkSize,
                                payload + kSealedChunkSize + 500,
                                container.size() - 1,
                                container.size() - detail::kTagSize};
    for (std::size_t cut : cuts) {
        // The signed cast is needed for the iterator arithmetic.
        EXPECT_EQ(open(Bytes(container.begin(), container.begin() + static_cast<long>(cut)), as("a")), kDamaged)
            << "cut at " << cut;
    }
}

TEST_F(Tamper, ChunksSwappedDroppedRepeatedOrAdded) {
    const Bytes container = seal(patternBytes(3 * detail::kChunkSize + 100), forIds({"a"}));
    const std::size_t p = payloadOffset(container);
    const std::span<const std::uint8_t> all(container);
    const auto head = all.first(p);
    const auto c0 = all.subspan(p, kSealedChunkSize);
    const auto c1 = all.subspan(p + kSealedChunkSize, kSealedChunkSize);
    const auto c2 = all.subspan(p + 2 * kSealedChunkSize, kSealedChunkSize);
    // c3 runs to the end: the short last chunk and its tag.
    const auto c3 = all.subspan(p + 3 * kSealedChunkSize);
    ASSERT_EQ(open(concat({head, c0, c1, c2, c3}), as("a")), kOk);
    const std::uint8_t extra[1] = {0};
    const std::pair<const char*, Bytes> cases[] = {
        {"first two swapped", concat({head, c1, c0, c2, c3})},
        {"middle dropped", concat({head, c0, c2, c3})},
        {"first repeated", concat({head, c0, c0, c1, c2, c3})},
        {"last repeated", concat({head, c0, c1, c2, c3, c3})},
        {"byte appended", concat({head, c0, c1, c2, c3, extra})},
        {"last chunk dropped", concat({head, c0, c1, c2})},
    };
    // Every case must be kDamaged, so the order, count and end of the chunks are all bound.
    for (const auto& [name, changed] : cases) EXPECT_EQ(open(changed, as("a")), kDamaged) << name;
}

TEST_F(Tamper, PayloadOfAnotherContainerIsRefused) {
    const Bytes document = patternBytes(1000);
    const Bytes first = seal(document, forIds({"a"}));
    // The same document and ID sealed twice, so the two containers use different keys.
    const Bytes second = seal(document, forIds({"a"}));
    const std::size_t p1 = payloadOffset(first);
    const std::size_t p2 = payloadOffset(second);
    // The first container's header and MAC joined with the second's payload, which must not open
    // under the first header.
    const Bytes mixed = concat({std::span(first).first(p1), std::span(second).subspan(p2)});
    EXPECT_EQ(open(mixed, as("a")), kDamaged);
}

TEST_F(Tamper, EditedHeaderFieldsAreRefused) {
    const Bytes container = seal(patternBytes(1000), forIds({"a", "b"}, "pw", 1));
    detail::ReadHeader read;
    ASSERT_EQ(detail::parseHeader(container, read), kOk);
    // rest starts at the MAC, so every rebuilt header is followed by the original MAC and payload
    // unchanged.
    const auto rest = std::span(container).subspan(read.macedBytes.size());  // MAC and payload

    // Copies the parsed header, applies the edit and re-encodes it, leaving the MAC as it was.
    auto rebuilt = [&](auto edit) {
        detail::Header header = read.header;
        edit(header);
        const detail::Bytes bytes = detail::encodeHeader(header);
        return concat({bytes, rest});
    };
    // A clock past the original expiry: an edited expiry that were accepted would open the
    // container, so kDamaged shows the MAC caught it before any expiry check.
    const std::int64_t later = read.header.expiresAt + 10;
    const std::pair<const char*, Bytes> cases[] = {
        {"expiry pushed back", rebuilt([](detail::Header& h) { h.expiresAt += 365 * 86400; })},
        {"expiry removed", rebuilt([](detail::Header& h) { h.expiresAt = 0; })},
        {"extension changed", rebuilt([](detail::Header& h) { h.extension = ".exe"; })},
        {"other entry removed", rebuilt([](detail::Header& h) { h.entries.erase(h.entries.begin() + 1); })},
        {"created time changed", rebuilt([](detail::Header& h) { h.createdAt -= 1; })},
    };
    // An unedited header re-encodes to bytes that still match the MAC, opened with the clock at
    // the creation time.
    ASSERT_EQ(open(rebuilt([](detail::Header&) {}), as("a", "pw", read.header.createdAt)), kOk);
    for (const auto& [name, changed] : cases) EXPECT_EQ(open(changed, as("a", "pw", later)), kDamaged) << name;

    // Without the flag the entry's key is derived without the password: it does not open.
    const Bytes unguarded = rebuilt([](detail::Header& h) { h.flags = 0; });
    // Opened as "a" without a password, the container must still fail as damaged.
    EXPECT_EQ(open(unguarded, as("a")), kDamaged);
}

}  // namespace
}  // namespace selvane::engine::testing
