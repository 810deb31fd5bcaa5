/*
 * Checks CFolderScan on real folders in a scratch area. SetRoot strips trailing slashes and lists
 * the folder tree deepest first, with the root last. Scan then collects the entries matching a
 * pattern in that folder order, each with a size and a folder flag. The two flags after the
 * pattern pick files or folders, and the flag given to SetRoot decides whether sub-folders are
 * visited. Missing roots, link loops and unreadable folders must still give a finite result.
 */
#include "selvane/job/folder_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::job {
namespace {

namespace fs = std::filesystem;

class FolderScanTest : public ::testing::Test {
protected:
    platform::testing::ScratchFolder scratch;
    // Kept one level below the scratch folder so paths() can cut it off and leave a leading "/".
    std::string root = scratch.path() + "/root";

    void file(const std::string& relative, std::size_t size = 3) {
        const fs::path path = root + "/" + relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << std::string(size, 'x');
    }
    std::vector<std::string> paths(const CFolderScan& scan) {
        std::vector<std::string> result;
        for (const auto& e : scan.entries()) result.push_back(e.path.substr(root.size()));
        return result;
    }
};

TEST_F(FolderScanTest, FoldersDeepestFirstRootLastAndFilesInThatOrder) {
    file("top.txt");
    file("a/one.txt");
    file("a/deep/two.txt");
    file("b/three.qrn", 10);
    CFolderScan scan;
    scan.SetRoot(root + "///", true);
    EXPECT_EQ(scan.root(), root);
    // a/deep comes before its parent a, b follows, and the root is last.
    EXPECT_EQ(scan.folders(), (std::vector<std::string>{root + "/a/deep", root + "/a", root + "/b", root}));
    scan.Scan("*.*", true, false);
    EXPECT_EQ(paths(scan), (std::vector<std::string>{"/a/deep/two.txt", "/a/one.txt", "/b/three.qrn", "/top.txt"}));
    EXPECT_EQ(scan.entries()[2].size, 10u);
    EXPECT_FALSE(scan.entries()[2].isFolder);
}

TEST_F(FolderScanTest, PatternsKindsAndSubfolderChoice) {
    file("top.txt");
    file("noext");
    file("x.qrn");
    file("x.QRN");
    file("sub/y.qrn");
    CFolderScan scan;
    scan.SetRoot(root, false);
    // Without sub-folders sub/y.qrn is left out; within a folder names sort by byte, so x.QRN
    // comes before x.qrn.
    scan.Scan("*.*", true, false);
    // "*.*" takes every name, also one without a dot.
    EXPECT_EQ(paths(scan), (std::vector<std::string>{"/noext", "/top.txt", "/x.QRN", "/x.qrn"}));

    CFolderScan containers;
    containers.SetRoot(root, true);
    // The pattern matches case-sensitively, so x.QRN is left out.
    containers.Scan("*.qrn", true, false);
    EXPECT_EQ(paths(containers), (std::vector<std::string>{"/sub/y.qrn", "/x.qrn"}));

    CFolderScan folders;
    folders.SetRoot(root, true);
    folders.Scan("*.*", false, true);
    ASSERT_EQ(paths(folders), (std::vector<std::string>{"/sub"}));
    EXPECT_TRUE(folders.entries()[0].isFolder);
}

TEST_F(FolderScanTest, MissingFolderAndLinkLoopsGiveAFiniteResult) {
    CFolderScan missing;
    missing.SetRoot(root + "/absent", true);
    missing.Scan("*.*", true, true);
    EXPECT_TRUE(missing.entries().empty());

    file("a/in.txt");
    // A link from a back to the root; the scan must not follow it round, and yields the one real
    // file.
    fs::create_directory_symlink(root, root + "/a/loop");
    CFolderScan scan;
    scan.SetRoot(root, true);
    scan.Scan("*.*", true, false);
    EXPECT_EQ(paths(scan), (std::vector<std::string>{"/a/in.txt"}));
}

TEST_F(FolderScanTest, UnlistableSubfolderContributesNothing) {
    // A root user can list a folder with no permissions, so the test would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    file("open/a.txt");
    file("closed/b.txt");
    ::chmod((root + "/closed").c_str(), 0);
    CFolderScan scan;
    scan.SetRoot(root, true);
    scan.Scan("*.*", true, false);
    ::chmod((root + "/closed").c_str(), 0755);
    EXPECT_EQ(paths(scan), (std::vector<std::string>{"/open/a.txt"}));
}

}  // namespace
}  // namespace selvane::job
