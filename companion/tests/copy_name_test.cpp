/*
 * Checks the naming of decrypted copies: the stem cut from the container's base name, and the
 * recorded extension reduced to a base name. It also checks the hexadecimal counter in brackets,
 * and that claiming a free name never follows a link.
 */
#include "selvane/companion/copy_name.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "test_support.h"

namespace selvane::testing {
namespace {

using companion::CopyCandidate;
using companion::CopyStem;
using companion::SafeExtension;

TEST(CopyName, StemIsTheBaseNameCutAtItsLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ada/report.qrn", "report"},
        {"report.qrn", "report"},
        {"/x/archive.tar.qrn", "archive.tar"},
        {"/x.d/noext", "noext"},
        {"/x/Übersicht März.qrn", "Übersicht März"},
    };
    for (const auto& [path, stem] : cases) EXPECT_EQ(CopyStem(path), stem) << path;
}

TEST(CopyName, RecordedExtensionIsReducedToABaseName) {
    const std::pair<const char*, const char*> cases[] = {
        {".doc", ".doc"},
        {"", ""},
        {"/../../../etc/.bashrc", ".bashrc"},
        {"x/", ""},
        {"..", ""},
        {".", ""},
    };
    for (const auto& [recorded, safe] : cases) EXPECT_EQ(SafeExtension(recorded), safe) << recorded;
    // An embedded NUL byte is dropped rather than cutting the extension short.
    EXPECT_EQ(SafeExtension(std::string(".d\0oc", 5)), ".doc");
}

TEST(CopyName, CounterIsLowerCaseHexadecimal) {
    EXPECT_EQ(CopyCandidate("/tmp", "report", 1, ".doc"), "/tmp/report[1].doc");
    EXPECT_EQ(CopyCandidate("/tmp/", "report", 10, ".doc"), "/tmp/report[a].doc");
    EXPECT_EQ(CopyCandidate("/tmp", "report", 255, ""), "/tmp/report[ff]");
}

TEST(CopyName, ClaimSkipsTakenNamesAndPlantedLinks) {
    TempDir temp;
    // Counters 1 to 8 are taken and 9 is a link, so the claim has to land on [a], which is
    // hexadecimal 10.
    for (int n = 1; n <= 8; ++n) WriteFile(temp / ("report[" + std::to_string(n) + "].doc"), "old");
    // A link planted under the next name must not be followed.
    ASSERT_EQ(::symlink((temp / "victim").c_str(), (temp / "report[9].doc").c_str()), 0);

    auto claimed = companion::ClaimCopyPath(temp.path(), "/in/report.qrn", ".doc");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->path, temp / "report[a].doc");
    // The link's target was never created, so the claim did not write through the link.
    EXPECT_FALSE(Exists(temp / "victim"));
    struct stat st {};
    ASSERT_EQ(::stat(claimed->path.c_str(), &st), 0);
    // The claimed file is created with owner read/write only.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFile(temp / "report[1].doc"), "old");
}

TEST(CopyName, ClaimInAMissingFolderFailsWithItsReason) {
    TempDir temp;
    int error = 0;
    // The reason for the failure comes back through the optional error pointer.
    EXPECT_FALSE(companion::ClaimCopyPath(temp / "missing", "report.qrn", ".doc", &error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace selvane::testing
