/*
 * Tests the process helpers with a recording helper program. It logs its arguments to a record
 * file, and can exit with a chosen code or sleep, both set through environment variables with
 * ScopedEnv, which children inherit.
 */
#include "selvane/platform/process.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(PlatformProcess, ArgumentsReachTheProgramVerbatimWithoutAShell) {
  ScratchFolder folder;
  ScopedEnv record("SELVANE_RECORD_FILE", folder.File("record"));
  // Spaces, quotes, glob characters, a command substitution and an empty string would be changed
  // or run by a shell; passed directly, they arrive unchanged.
  const std::vector<std::string> args = {"two words", "$(touch " + folder.File("pwned") + ")", "a;b|c&d", "'\"`*?",
                                         ""};
  std::vector<std::string> argv = {SELVANE_RECORDING_OPENER};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto pid = StartProcess(argv);
  ASSERT_TRUE(pid);
  const ProcessExit exit = WaitForProcess(*pid);
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.code, 0);

  const auto calls = testing::ReadCallRecords(folder.File("record"));
  ASSERT_EQ(calls.size(), 1u);
  std::vector<std::string> recorded;
  for (const auto& value : calls[0].Values("arg")) recorded.push_back(value.value_or("<null>"));
  EXPECT_EQ(recorded, args);
  // The absent "pwned" file shows that no shell ran the command substitution.
  EXPECT_FALSE(testing::ReadFileContent(folder.File("pwned")));
}

TEST(PlatformProcess, ReportsExitCodesMissingProgramsAndTimeOuts) {
  {
    // The helper reads its exit code from the inherited environment.
    ScopedEnv code("SELVANE_RECORD_EXIT_CODE", "4");
    const auto pid = StartProcess({SELVANE_RECORDING_OPENER});
    ASSERT_TRUE(pid);
    const ProcessExit exit = WaitForProcess(*pid);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 4);
  }
  int error = 0;
  EXPECT_FALSE(StartProcess({"selvane-no-such-program"}, &error));
  EXPECT_EQ(error, ENOENT);
  // An empty argv is refused before anything is spawned.
  EXPECT_FALSE(StartProcess({}, &error));
  EXPECT_EQ(error, EINVAL);

  ScopedEnv sleep("SELVANE_RECORD_SLEEP_MS", "400");
  const auto pid = StartProcess({SELVANE_RECORDING_OPENER});
  ASSERT_TRUE(pid);
  // The helper sleeps 400 ms, so after 20 ms it is still running; the call times out with nullopt
  // and leaves the child for the next wait.
  EXPECT_FALSE(WaitForProcessFor(*pid, std::chrono::milliseconds(20)));
  const auto exit = WaitForProcessFor(*pid, std::chrono::seconds(30));
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
}

TEST(PlatformProcess, ProgramExistsLooksAtPathAndExecutableFiles) {
  EXPECT_TRUE(ProgramExists("sh"));
  EXPECT_TRUE(ProgramExists(SELVANE_RECORDING_OPENER));
  EXPECT_FALSE(ProgramExists("selvane-no-such-program"));
  ScratchFolder folder;
  ASSERT_TRUE(testing::AppendCallRecord(folder.File("data"), "not a program"));
  // A regular file without execute bits, a folder and an empty name all fail.
  EXPECT_FALSE(ProgramExists(folder.File("data")));
  EXPECT_FALSE(ProgramExists(folder.path()));
  EXPECT_FALSE(ProgramExists(""));
  // With PATH pointing at a missing folder, a bare name is no longer found.
  ScopedEnv path("PATH", "/nonexistent");
  EXPECT_FALSE(ProgramExists("sh"));
}

}  // namespace
}  // namespace selvane::platform
