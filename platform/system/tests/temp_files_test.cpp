/*
 * Tests the temporary-file helpers: how the temporary folder is picked from TMP and TMPDIR, how
 * paths are joined, and that exclusive and uniquely named files get owner-only permissions, refuse
 * existing names and links, and report errno values. ScratchFolder gives each test a fresh folder,
 * and ScopedEnv puts the environment back after every case.
 */
#include "selvane/platform/temp_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include <gtest/gtest.h>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

// An empty value counts as unset, so {"", "/b"} falls through to TMPDIR and two empty values reach
// /tmp.
TEST(PlatformTempFiles, TemporaryFolderFallsBackFromTmpToTmpdirToSlashTmp) {
  const struct {
    std::optional<std::string> tmp;
    std::optional<std::string> tmpdir;
    std::string expected;
  } cases[] = {
      {"/a", "/b", "/a"},
      {std::nullopt, "/b", "/b"},
      {"", "/b", "/b"},
      {std::nullopt, std::nullopt, "/tmp"},
      {"", "", "/tmp"},
  };
  for (const auto& c : cases) {
    // Both guards are rebuilt for each case, so each iteration starts from that case's own values
    // and the environment is restored when the loop body ends.
    ScopedEnv tmp("TMP", c.tmp);
    ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(TemporaryFolder(), c.expected);
  }
}

TEST(PlatformTempFiles, JoinPathPutsOneSlashBetween) {
  EXPECT_EQ(JoinPath("/tmp", "a.txt"), "/tmp/a.txt");
  EXPECT_EQ(JoinPath("/tmp/", "a.txt"), "/tmp/a.txt");
  EXPECT_EQ(JoinPath("/tmp/", "/a.txt"), "/tmp/a.txt");
  EXPECT_EQ(JoinPath("", "a.txt"), "a.txt");
}

TEST(PlatformTempFiles, ExclusiveFileIsPrivateAndNeverReusesAnExistingName) {
  ScratchFolder folder;
  const std::string path = folder.File("copy.doc");
  int error = -1;
  auto file = CreateExclusiveFile(path, &error);
  ASSERT_TRUE(file);
  EXPECT_EQ(error, 0);
  struct stat info {};
  ASSERT_EQ(::fstat(file->fd.Get(), &info), 0);
  // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_FALSE(CreateExclusiveFile(path, &error));
  EXPECT_EQ(error, EEXIST);

  // A planted link is not followed into someone else's file.
  const std::string link = folder.File("planted");
  ASSERT_EQ(::symlink(folder.File("target").c_str(), link.c_str()), 0);
  EXPECT_FALSE(CreateExclusiveFile(link, &error));
  // The link pointed at a name that did not exist; the target still being absent shows the call
  // neither followed the link nor created the file.
  EXPECT_EQ(::access(folder.File("target").c_str(), F_OK), -1);
}

TEST(PlatformTempFiles, UniqueTempFilesGetDistinctNamesWithPrefixAndSuffix) {
  ScratchFolder folder;
  std::set<std::string> paths;
  std::vector<ExclusiveFile> files;
  for (int i = 0; i < 20; ++i) {
    auto file = CreateUniqueTempFile(folder.path(), "garbage.", ".tmp");
    ASSERT_TRUE(file);
    // rfind with start 0 returns 0 only when the path begins with the prefix.
    EXPECT_EQ(file->path.rfind(folder.path() + "/garbage.", 0), 0u) << file->path;
    EXPECT_TRUE(file->path.ends_with(".tmp"));
    paths.insert(file->path);
    files.push_back(std::move(*file));
  }
  // Twenty insertions leaving twenty set entries means no name repeated.
  EXPECT_EQ(paths.size(), 20u);

  int error = 0;
  EXPECT_FALSE(CreateUniqueTempFile(folder.File("no-such-folder"), "x", "", &error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace selvane::platform
