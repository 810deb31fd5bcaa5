// Outputs appear whole or not at all: a failure leaves the output path as it was
// and no temporary file behind.
#include "engine_test_support.h"

#include <sys/stat.h>

namespace selvane::engine::testing {
namespace {

// Fixture that gives each test a plaintext document on disk, and a container of it sealed for
// Computer ID "a" with password "pw", which is also kept in memory.
class AtomicOutput : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The extra 11 bytes keep the size off any power-of-two boundary, so the last write is a
        // partial one.
        document_ = patternBytes(3 * 1024 * 1024 + 11);  // several write batches
        writeAll(path("doc.bin"), document_);
        // A fatal failure in SetUp stops the test before its body runs, so no test works on a
        // missing container.
        ASSERT_EQ(encryptFile(path("doc.bin"), path("doc.bin.qrn"), forIds({"a"}, "pw")), kOk);
        // Kept in memory so that tests can cut or copy the exact sealed bytes without reading the
        // file again.
        container_ = readAll(path("doc.bin.qrn"));
    }

    Bytes document_;
    Bytes container_;
};

TEST_F(AtomicOutput, FailedDecryptionLeavesAnExistingFileAndNoTemporary) {
    // A cut deep into the payload: earlier chunks verify and are written before the failure.
    Bytes cut(container_.begin(), container_.end() - 70000);
    // The cut copy is written before the snapshot below, so it is part of the expected listing.
    writeAll(path("cut.qrn"), cut);
    // Four failures: a wrong password, a missing password, a host the container was not made for,
    // and a truncated payload.
    const std::pair<DecryptOptions, const char*> failures[] = {
        {as("a", "wrong"), "doc.bin.qrn"},
        {as("a"), "doc.bin.qrn"},
        {as("b", "pw"), "doc.bin.qrn"},
        {as("a", "pw"), "cut.qrn"},
    };
    writeAll(path("existing.bin"), textBytes("keep me"));
    // The snapshot is taken after existing.bin exists, so a temporary file or a fresh.bin left by
    // any failed call shows up as a difference.
    const auto before = namesIn(dir());
    for (const auto& [options, input] : failures) {
        EXPECT_NE(decryptFile(path(input), path("existing.bin"), options), kOk) << input;
        EXPECT_EQ(readAll(path("existing.bin")), textBytes("keep me"));
        // fresh.bin did not exist before, and the failed call must not create it; the listing
        // check on the next line proves this.
        EXPECT_NE(decryptFile(path(input), path("fresh.bin"), options), kOk) << input;
        EXPECT_EQ(namesIn(dir()), before);
    }
}

TEST_F(AtomicOutput, FailedEncryptionLeavesAnExistingFileAndNoTemporary) {
    writeAll(path("existing.qrn"), textBytes("keep me"));
    const auto before = namesIn(dir());
    // Default options name no Computer ID and no password, so the call is refused with
    // kNoKeyHolder before anything is written.
    EXPECT_EQ(encryptFile(path("doc.bin"), path("existing.qrn"), EncryptOptions{}), kNoKeyHolder);
    // A missing input is reported as kIoError, and the existing destination keeps its bytes.
    EXPECT_EQ(encryptFile(path("absent"), path("existing.qrn"), forIds({"a"})), kIoError);
    std::filesystem::create_directory(path("folder.qrn"));
    // The destination is a directory, so it cannot be replaced; the call fails and the directory
    // survives.
    EXPECT_EQ(encryptFile(path("doc.bin"), path("folder.qrn"), forIds({"a"})), kIoError);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.qrn")));
    EXPECT_EQ(readAll(path("existing.qrn")), textBytes("keep me"));
    // The folder made by this test is removed before the comparison, so only leftovers from the
    // failed calls would count.
    std::filesystem::remove(path("folder.qrn"));
    EXPECT_EQ(namesIn(dir()), before);
}

TEST_F(AtomicOutput, SuccessReplacesTheFileWithAPrivateOne) {
    // The old file is then given mode 0644, so the 0600 check below shows that the replacement
    // brings its own mode and does not inherit the old one.
    writeAll(path("existing.bin"), textBytes("old"));
    ::chmod(path("existing.bin").c_str(), 0644);
    ASSERT_EQ(decryptFile(path("doc.bin.qrn"), path("existing.bin"), as("a", "pw")), kOk);
    EXPECT_EQ(readAll(path("existing.bin")), document_);
    struct stat info {};
    ASSERT_EQ(::stat(path("existing.bin").c_str(), &info), 0);
    // Only the permission bits are compared; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // An exact listing: nothing remains beside the three expected names, so no temporary file was
    // left behind.
    EXPECT_EQ(namesIn(dir()), (std::vector<std::string>{"doc.bin", "doc.bin.qrn", "existing.bin"}));
}

TEST_F(AtomicOutput, EncryptingInPlaceReplacesTheDocument) {
    // The input and output are the same path; the container must take the document's name and
    // still open back to the original bytes.
    ASSERT_EQ(encryptFile(path("doc.bin"), path("doc.bin"), forIds({"a"})), kOk);
    ASSERT_EQ(decryptFile(path("doc.bin"), path("back.bin"), as("a")), kOk);
    EXPECT_EQ(readAll(path("back.bin")), document_);
}

TEST_F(AtomicOutput, OutputBelowAFileIsAnIoError) {
    // The parent "doc.bin" is a regular file, so nothing can be created below it.
    EXPECT_EQ(decryptFile(path("doc.bin.qrn"), path("doc.bin/out.bin"), as("a", "pw")), kIoError);
    EXPECT_EQ(encryptFile(path("doc.bin"), path("doc.bin.qrn/x.qrn"), forIds({"a"})), kIoError);
    EXPECT_EQ(readAll(path("doc.bin")), document_);
}

TEST_F(AtomicOutput, GroupedContainersAppearOnlyWhenCommitted) {
    writeAll(path("existing.qrn"), textBytes("keep me"));
    const auto before = namesIn(dir());
    {
        // While the group is alive and uncommitted, both encryptions report kOk but neither
        // destination changes: new.qrn does not exist and existing.qrn keeps its text.
        OutputGroup group;
        ASSERT_EQ(encryptFile(path("doc.bin"), path("new.qrn"), forIds({"a"}), group), kOk);
        ASSERT_EQ(encryptFile(path("doc.bin"), path("existing.qrn"), forIds({"a"}), group), kOk);
        EXPECT_EQ(group.size(), 2u);
        // waitsFor reports that this destination is pending in the group.
        EXPECT_TRUE(group.waitsFor(path("existing.qrn")));
        EXPECT_FALSE(std::filesystem::exists(path("new.qrn")));
        EXPECT_EQ(readAll(path("existing.qrn")), textBytes("keep me"));
    }
    // A group that ends uncommitted leaves everything as it was.
    EXPECT_EQ(namesIn(dir()), before);

    // A second group with the same two entries, this time committed.
    OutputGroup group;
    ASSERT_EQ(encryptFile(path("doc.bin"), path("new.qrn"), forIds({"a"}), group), kOk);
    ASSERT_EQ(encryptFile(path("doc.bin"), path("existing.qrn"), forIds({"a"}), group), kOk);
    // commit returns one result per queued container, in the order they were added, and empties
    // the group.
    const auto committed = group.commit();
    ASSERT_EQ(committed.size(), 2u);
    EXPECT_EQ(committed[0].destination, path("new.qrn"));
    EXPECT_EQ(committed[0].code, kOk);
    EXPECT_EQ(committed[1].code, kOk);
    EXPECT_EQ(group.size(), 0u);
    // Both destinations open to the document; for existing.qrn this proves the old text was
    // replaced.
    for (const char* name : {"new.qrn", "existing.qrn"}) {
        ASSERT_EQ(decryptFile(path(name), path("back.bin"), as("a")), kOk) << name;
        EXPECT_EQ(readAll(path("back.bin")), document_);
    }
}

TEST_F(AtomicOutput, GroupedContainerThatCannotBePlacedFailsAlone) {
    OutputGroup group;
    ASSERT_EQ(encryptFile(path("doc.bin"), path("blocked.qrn"), forIds({"a"}), group), kOk);
    ASSERT_EQ(encryptFile(path("doc.bin"), path("fine.qrn"), forIds({"a"}), group), kOk);
    // A folder with content took the destination meanwhile: a rename cannot replace it.
    std::filesystem::create_directories(path("blocked.qrn/inside"));
    // The results keep the queueing order, so the blocked destination comes first and fails, while
    // fine.qrn still succeeds on its own.
    const auto committed = group.commit();
    ASSERT_EQ(committed.size(), 2u);
    EXPECT_EQ(committed[0].code, kIoError);
    EXPECT_EQ(committed[1].code, kOk);
    EXPECT_TRUE(std::filesystem::is_directory(path("blocked.qrn/inside")));
    // No staged file remains for the failed entry, and the blocking folder is untouched.
    EXPECT_EQ(namesIn(dir()), (std::vector<std::string>{"blocked.qrn", "doc.bin", "doc.bin.qrn", "fine.qrn"}));
}

}  // namespace
}  // namespace selvane::engine::testing
