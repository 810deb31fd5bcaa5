// Documents come back byte for byte, through files and through buffers, for every
// kind of key holder and for sizes around the chunk boundaries.
#include "engine_test_support.h"

namespace selvane::engine::testing {
namespace {

// The chunk length that the sizes below are built around.
constexpr std::size_t kChunk = 64 * 1024;

// One key-holder case: the options to seal with and the options that must open the result.
struct Holder {
    const char* name;
    EncryptOptions encrypt;
    DecryptOptions decrypt;
};

std::vector<Holder> holders() {
    // The password-only case opens as host "99999", which is in no list, so the password alone is
    // enough; the upper-case case opens with the ID in lower case.
    return {
        {"ids only", forIds({"1a2b3c", "ffee01"}), as("ffee01")},
        {"password only", forPassword("s3cret pass"), as("99999", "s3cret pass")},
        {"ids and password", forIds({"abc"}, "pw"), as("abc", "pw")},
        {"id typed in upper case", forIds({"ABCDEF12"}), as("abcdef12")},
    };
}

// Also around 16 KiB, where the stream buffers start before they grow, and 4
// chunks, the size of one read or write batch.
const std::size_t kSizes[] = {0, 1, 1000, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, kChunk - 1, kChunk, kChunk + 1,
                              2 * kChunk, 3 * kChunk + 17, 4 * kChunk, 4 * kChunk + 1, 16 * kChunk, 17 * kChunk + 5,
                              5 * 1024 * 1024 + 3};

class RoundTrip : public EngineTest {};

TEST_F(RoundTrip, BuffersComeBackWholeForEveryHolderAndSize) {
    for (const Holder& holder : holders()) {
        for (std::size_t size : kSizes) {
            SCOPED_TRACE(std::string(holder.name) + ", " + std::to_string(size) + " bytes");
            const Bytes document = patternBytes(size, static_cast<std::uint32_t>(size));
            const Bytes container = seal(document, holder.encrypt);
            // Even an empty document gives a container larger than itself, because the header and
            // tag are added.
            EXPECT_GT(container.size(), size);
            // Prefilled with one byte, so output appended rather than replaced would fail the
            // comparison.
            Bytes back{0xAA};
            ASSERT_EQ(decryptBuffer(container, back, holder.decrypt), kOk);
            EXPECT_EQ(back, document);
        }
    }
}

TEST_F(RoundTrip, FilesComeBackWholeAndMatchTheBufferForm) {
    for (const Holder& holder : holders()) {
        // A subset of the sizes, since file round trips are slower.
        for (std::size_t size : {std::size_t{0}, kChunk, 3 * kChunk + 17, std::size_t{5 * 1024 * 1024 + 3}}) {
            SCOPED_TRACE(std::string(holder.name) + ", " + std::to_string(size) + " bytes");
            const Bytes document = patternBytes(size, 7);
            writeAll(path("report.pdf"), document);
            ASSERT_EQ(encryptFile(path("report.pdf"), path("report.pdf.qrn"), holder.encrypt), kOk);

            // A file container opens as a buffer and the other way round.
            Bytes viaBuffer;
            ASSERT_EQ(decryptBuffer(readAll(path("report.pdf.qrn")), viaBuffer, holder.decrypt), kOk);
            EXPECT_EQ(viaBuffer, document);

            ContainerInfo info;
            ASSERT_EQ(decryptFile(path("report.pdf.qrn"), path("copy.pdf"), holder.decrypt, &info), kOk);
            EXPECT_EQ(readAll(path("copy.pdf")), document);
            // The extension is taken from the input path "report.pdf".
            EXPECT_EQ(info.originalExtension, ".pdf");
            // The listed IDs equal those given, in the same order.
            EXPECT_EQ(info.computerIds, holder.encrypt.computerIds);
        }
    }
}

TEST_F(RoundTrip, ContainersOfOneDocumentDifferAndStillOpen) {
    const Bytes document = patternBytes(5000);
    const Bytes first = seal(document, forIds({"abc"}));
    const Bytes second = seal(document, forIds({"abc"}));
    EXPECT_NE(first, second);  // fresh content key and salt every time
    Bytes back;
    ASSERT_EQ(decryptBuffer(second, back, as("abc")), kOk);
    EXPECT_EQ(back, document);
}

TEST_F(RoundTrip, HeaderRecordsWhatWasAsked) {
    EncryptOptions options = forIds({"a1", "B2"}, "pw", 7);
    options.originalExtension = ".docx";
    const Bytes container = seal(patternBytes(10), options);
    ContainerInfo info;
    Bytes back;
    // Opening as "b2" when "B2" was given shows that ID matching ignores case.
    ASSERT_EQ(decryptBuffer(container, back, as("b2", "pw"), &info), kOk);
    EXPECT_EQ(info.computerIds, (std::vector<std::string>{"a1", "B2"}));
    EXPECT_TRUE(info.passwordRequired);
    EXPECT_FALSE(info.hasPasswordOnlyEntry);
    EXPECT_EQ(info.originalExtension, ".docx");
    // createdAt is the current Unix time, so it lies above a fixed past value.
    EXPECT_GT(info.createdAt, 1700000000);
    // 7 days after creation: 7 * 86400 = 604800 seconds.
    EXPECT_EQ(info.expiresAt, info.createdAt + 7 * 86400);

    ContainerInfo viewed;
    // inspectBuffer reads the same header fields without any key.
    ASSERT_EQ(inspectBuffer(container, viewed), kOk);
    EXPECT_EQ(viewed.expiresAt, info.expiresAt);
    EXPECT_EQ(viewed.computerIds, info.computerIds);

    ASSERT_EQ(decryptBuffer(seal(patternBytes(10), forPassword("pw")), back, as("x", "pw"), &info), kOk);
    EXPECT_TRUE(info.hasPasswordOnlyEntry);
    EXPECT_TRUE(info.computerIds.empty());
    // No days were given, so expiresAt stays 0.
    EXPECT_EQ(info.expiresAt, 0);
}

}  // namespace
}  // namespace selvane::engine::testing
