/*
 * Tests the atomic file writer. A replaced file holds either the old or the new content and no
 * temporary file is left. An existing file keeps its permissions, and a missing folder is reported
 * as ENOENT. The path helpers split at the last slash.
 */
#include "selvane/platform/atomic_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform {
namespace {

using testing::ReadFileContent;
using testing::ScratchFolder;

// Counts folder entries so a test can check that no temporary file was left beside the target.
std::size_t EntriesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(PlatformAtomicFile, ReplacesContentAndKeepsAnExistingFilesMode) {
  ScratchFolder folder;
  const std::string path = folder.File("AddressBook.QRNA");
  ASSERT_TRUE(WriteFileAtomically(path, "first\n"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // A new file gets mode 0600 by default.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "second\n"));
  EXPECT_EQ(ReadFileContent(path), "second\n");
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The rewrite carries the earlier chmod over to the replacement, so the mode stays 0640.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(folder.path()), 1u);  // no temporary left behind
}

TEST(PlatformAtomicFile, AbandonedWriterLeavesTheOldContent) {
  ScratchFolder folder;
  const std::string path = folder.File("settings");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  {
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Write("new content that never lands"));
    EXPECT_FALSE(writer.temp_path().empty());
    // The temporary file lives in the target's folder; FolderOf keeps the trailing slash.
    EXPECT_EQ(FolderOf(writer.temp_path()), folder.path() + "/");
  }
  // The writer went out of scope without committing, so the old content stays and its temporary
  // file is gone.
  EXPECT_EQ(ReadFileContent(path), "old");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(PlatformAtomicFile, FailedWriteLeavesTheOldContentAndNoTemporary) {
  ScratchFolder folder;
  const std::string path = folder.File("settings");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  // A file-size limit makes the write fail midway, as a full disk would.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, writing past the limit fails with EFBIG instead of killing the child.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    // The child's exit code carries the result: 0 only if the write failed with EFBIG.
    const bool ok = WriteFileAtomically(path, std::string(100000, 'x'), 0600, &error);
    ::_exit(!ok && error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The failed write left the old content in place and no temporary file behind.
  EXPECT_EQ(ReadFileContent(path), "old");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(PlatformAtomicFile, MissingFolderIsReportedNotCreated) {
  ScratchFolder folder;
  int error = 0;
  EXPECT_FALSE(WriteFileAtomically(folder.File("missing/file"), "x", 0600, &error));
  EXPECT_EQ(error, ENOENT);
}

TEST(PlatformAtomicFile, FolderAndBaseNameSplitAtTheLastSlash) {
  EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b/");
  // Without a slash, the folder part is empty.
  EXPECT_EQ(FolderOf("c.txt"), "");
  EXPECT_EQ(BaseName("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(BaseName("c.txt"), "c.txt");
}

}  // namespace
}  // namespace selvane::platform
