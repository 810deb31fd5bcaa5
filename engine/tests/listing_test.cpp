// Listing the Computer IDs a container was made for, and reading its header
// without the keys.
#include "engine_test_support.h"

#include "header.h"

namespace selvane::engine::testing {
namespace {

class Listing : public EngineTest {
protected:
    // Writes a three-byte document.txt and seals it as doc.txt.qrn, replacing the previous one;
    // the ".txt" extension seen by inspect comes from here.
    std::filesystem::path containerFor(const EncryptOptions& options) {
        writeAll(path("doc.txt"), textBytes("doc"));
        EXPECT_EQ(encryptFile(path("doc.txt"), path("doc.txt.qrn"), options), kOk);
        return path("doc.txt.qrn");
    }
};

TEST_F(Listing, IdsComeBackInOrderAsGiven) {
    // Mixed case and a repeated ID: the list comes back as given, neither lower-cased nor
    // deduplicated.
    const std::vector<std::string> given{"ffee01", "1A2B", "abc", "abc"};
    for (const std::string& password : {std::string(), std::string("pw")}) {
        // Prefilled, so the test shows that listComputerIds replaces the vector's contents.
        std::vector<std::string> ids{"stale"};
        EXPECT_EQ(listComputerIds(containerFor(forIds(given, password)), ids), kOk);
        EXPECT_EQ(ids, given);
    }
}

TEST_F(Listing, PasswordOnlyEntryIsAnotherKind) {
    std::vector<std::string> ids{"stale"};
    // A password-only container lists no ID and reports kForeignEntry.
    EXPECT_EQ(listComputerIds(containerFor(forPassword("pw")), ids), kForeignEntry);
    EXPECT_TRUE(ids.empty());
}

TEST_F(Listing, EntryOfAKindThisBuildDoesNotKnowIsListedAsForeign) {
    detail::Header header;
    // Kinds 1, 9 and 1: only the kind-1 entries get an ID text.
    for (std::uint8_t kind : {1, 9, 1}) {
        detail::Entry entry;
        entry.kind = kind;
        // Each ID is named after the entry's position, giving "id0" and "id2".
        if (kind == 1) entry.idText = "id" + std::to_string(header.entries.size());
        header.entries.push_back(entry);
    }
    Bytes container = detail::encodeHeader(header);
    // Zero bytes stand in for the MAC and a tag, so the file is long enough to parse as a
    // container even though it cannot open.
    container.resize(container.size() + detail::kMacSize + detail::kTagSize);
    writeAll(path("mixed.qrn"), container);
    std::vector<std::string> ids;
    EXPECT_EQ(listComputerIds(path("mixed.qrn"), ids), kForeignEntry);
    // The known entries are still listed in order on either side of the unknown one.
    EXPECT_EQ(ids, (std::vector<std::string>{"id0", "id2"}));
    Bytes out;
    EXPECT_EQ(decryptBuffer(container, out, as("elsewhere")), kNotForThisComputer);
}

TEST_F(Listing, FilesThatAreNotContainers) {
    writeAll(path("plain.txt"), textBytes("just some text in a file"));
    writeAll(path("empty"), {});
    std::vector<std::string> ids{"stale"};
    EXPECT_EQ(listComputerIds(path("plain.txt"), ids), kNotAContainer);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(listComputerIds(path("empty"), ids), kNotAContainer);
    EXPECT_EQ(listComputerIds(path("absent"), ids), kNotAContainer);
    // The scratch folder itself.
    EXPECT_EQ(listComputerIds(dir(), ids), kNotAContainer);
    // An empty path is a bad argument rather than a file that is not a container.
    EXPECT_EQ(listComputerIds("", ids), kBadArguments);
}

TEST_F(Listing, InspectReadsTheHeaderWithoutKeys) {
    EncryptOptions options = forIds({"a", "b"}, "pw", 10);
    options.originalExtension = ".xls";
    ContainerInfo info;
    ASSERT_EQ(inspect(containerFor(options), info), kOk);
    EXPECT_EQ(info.computerIds, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(info.passwordRequired);
    EXPECT_EQ(info.originalExtension, ".xls");
    // 10 days is 10 * 86400 = 864000 seconds.
    EXPECT_EQ(info.expiresAt - info.createdAt, 10 * 86400);

    ASSERT_EQ(inspect(containerFor(forIds({"a"})), info), kOk);
    EXPECT_EQ(info.originalExtension, ".txt");  // taken from the input path
    EXPECT_FALSE(info.passwordRequired);

    EXPECT_EQ(inspect(path("doc.txt"), info), kNotAContainer);
    // Unlike listComputerIds, inspect reports a missing file as kIoError, not kNotAContainer.
    EXPECT_EQ(inspect(path("absent"), info), kIoError);
}

}  // namespace
}  // namespace selvane::engine::testing
