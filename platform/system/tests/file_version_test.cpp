/*
 * Tests version parsing against accepted and rejected texts, and reading a version file that sits
 * beside a program file.
 */
#include "selvane/platform/file_version.h"

#include <gtest/gtest.h>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform {
namespace {

TEST(PlatformFileVersion, ParsesTwoToFourNumberedParts) {
  // A case without parts must be rejected; otherwise the four parsed numbers must match, with any
  // missing parts as zero.
  const struct {
    const char* text;
    std::optional<std::array<int, 4>> parts;
  } cases[] = {
      {"11.0", std::array{11, 0, 0, 0}},
      {"11.0.5510.0\n", std::array{11, 0, 5510, 0}},
      {"10.2.3\r\n", std::array{10, 2, 3, 0}},
      {"65535.65535.65535.65535", std::array{65535, 65535, 65535, 65535}},
      {"11", std::nullopt},
      {"", std::nullopt},
      {"11.", std::nullopt},
      {".11", std::nullopt},
      {"11.0.0.0.0", std::nullopt},
      {"65536.0", std::nullopt},
      {"11.-1", std::nullopt},
      {"11.0 ", std::nullopt},
      {"v11.0", std::nullopt},
      {"11.0\n\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto version = ParseFileVersion(c.text);
    // The ASSERT ends the test on a mismatch before version or *c.parts is dereferenced.
    ASSERT_EQ(version.has_value(), c.parts.has_value()) << c.text;
    if (!version) continue;
    EXPECT_EQ((std::array<int, 4>{version->major, version->minor, version->build, version->revision}), *c.parts)
        << c.text;
  }
}

TEST(PlatformFileVersion, ReadsTheVersionFileBesideAnExistingProgram) {
  testing::ScratchFolder folder;
  const std::string program = folder.File("outlook.exe");
  EXPECT_FALSE(ReadFileVersion(program));  // neither file
  ASSERT_TRUE(WriteFileAtomically(program + ".version", "11.0.8169.0\n"));
  EXPECT_FALSE(ReadFileVersion(program));  // the program itself is missing
  // Once the program file exists, the version file is read, and the parser strips its trailing
  // newline.
  ASSERT_TRUE(WriteFileAtomically(program, "binary"));
  const auto version = ReadFileVersion(program);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->major, 11);
  EXPECT_EQ(version->minor, 0);
  EXPECT_EQ(version->build, 8169);
  // An unparsable version file gives nullopt, not a partial version.
  ASSERT_TRUE(WriteFileAtomically(program + ".version", "garbage"));
  EXPECT_FALSE(ReadFileVersion(program));
}

}  // namespace
}  // namespace selvane::platform
