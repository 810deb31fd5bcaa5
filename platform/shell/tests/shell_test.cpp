/*
 * Tests the shell functions against a recording opener: the fixture points the opener override at
 * SELVANE_RECORDING_OPENER and sets SELVANE_RECORD_FILE to a scratch file, so each run of the
 * opener can be read back with Calls(). Further SELVANE_RECORD_* variables, set per test, choose
 * the opener's exit code, its sleep and the environment it records. The last test has no fixture
 * and sets and clears the override itself.
 */
#include "selvane/platform/shell.h"

#include <gtest/gtest.h>

#include "selvane/platform/process.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform::shell {
namespace {

using testing::ReadCallRecords;
using testing::ScopedEnv;
using testing::ScratchFolder;

// An "arg" entry without a value becomes "<null>", so it still shows up and fails the comparison
// instead of being dropped.
std::vector<std::string> RecordedArguments(const testing::RecordedCall& call) {
  std::vector<std::string> args;
  for (const auto& value : call.Values("arg")) args.push_back(value.value_or("<null>"));
  return args;
}

class PlatformShell : public ::testing::Test {
 protected:
  PlatformShell() { SetOpenerOverride(SELVANE_RECORDING_OPENER); }
  // The override is process-wide and nothing else restores it, so without this the next test would
  // still use the recording opener.
  ~PlatformShell() override { SetOpenerOverride(std::nullopt); }

  std::vector<testing::RecordedCall> Calls() const { return ReadCallRecords(folder_.File("record")); }

  ScratchFolder folder_;
  // Declared after folder_ because members are built in declaration order, and this one needs the
  // folder's path.
  ScopedEnv record_{"SELVANE_RECORD_FILE", folder_.File("record")};
};

TEST_F(PlatformShell, OpensTargetsVerbatimAsOneArgument) {
  const std::string targets[] = {
      "https://forms.example/Emails/TobrinEmail/Registration.aspx?hostid=1a2b&fname=Ann Marie&lname=O'Neil"
      "&email=a@b.c&location=Home&version=38",
      folder_.File("Selvane Tutorial.pdf"),
      "$(touch " + folder_.File("pwned") + "); `id` | cat > " + folder_.File("pwned") + " && echo \"*\"",
  };
  for (const auto& target : targets) EXPECT_GT(OpenWithDefaultHandler(target), 32) << target;
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].Value("program"), SELVANE_RECORDING_OPENER);
    // Each target must arrive as exactly one argument, unchanged, with its spaces, quotes and
    // shell syntax intact.
    EXPECT_EQ(RecordedArguments(calls[i]), std::vector<std::string>{targets[i]});
  }
  // This file would exist only if a shell had run the third target's command substitution.
  EXPECT_FALSE(testing::ReadFileContent(folder_.File("pwned")));
}

TEST_F(PlatformShell, TargetsThatLookLikeOptionsStayFileNames) {
  EXPECT_EQ(OpenerCommand("--help"), (std::vector<std::string>{SELVANE_RECORDING_OPENER, "./--help"}));
  // Only a leading '-' gets the "./" prefix; a '-' later in the path is left alone.
  EXPECT_EQ(OpenerCommand("/tmp/-x"), (std::vector<std::string>{SELVANE_RECORDING_OPENER, "/tmp/-x"}));
  EXPECT_EQ(OpenWithDefaultHandler(""), SE_ERR_FNF);
  // The empty target returns SE_ERR_FNF before any process starts, so nothing is recorded.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PlatformShell, OpenerFailuresBecomeShellErrorCodes) {
  const struct {
    const char* exit_code;
    long expected;
  } cases[] = {{"0", kOpenStarted}, {"2", SE_ERR_FNF}, {"3", SE_ERR_NOASSOC}, {"4", SE_ERR_NOASSOC}};
  for (const auto& c : cases) {
    ScopedEnv code("SELVANE_RECORD_EXIT_CODE", c.exit_code);
    EXPECT_EQ(OpenWithDefaultHandler("https://example.org/"), c.expected) << c.exit_code;
  }
  SetOpenerOverride(folder_.File("no-such-opener"));
  // Starting a missing program fails with ENOENT, which maps to SE_ERR_NOASSOC rather than
  // SE_ERR_OOM.
  EXPECT_EQ(OpenWithDefaultHandler("https://example.org/"), SE_ERR_NOASSOC);
}

TEST_F(PlatformShell, AnOpenerStillRunningHasStartedTheHandler) {
  // 3500 ms is longer than the 3000 ms verdict wait, so the wait gives up and the still-running
  // opener counts as started.
  ScopedEnv sleep("SELVANE_RECORD_SLEEP_MS", "3500");
  EXPECT_EQ(OpenWithDefaultHandler("file.pdf"), kOpenStarted);
  ASSERT_EQ(Calls().size(), 1u);
}

TEST_F(PlatformShell, StartsTheApplicationAndWaitsForItToEnd) {
  ScopedEnv sleep("SELVANE_RECORD_SLEEP_MS", "300");
  // A real desktop name here proves that the child received X-Generic in its place.
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  ScopedEnv record_env("SELVANE_RECORD_ENV", "XDG_CURRENT_DESKTOP");
  // Brackets would be glob characters to a shell; here they must pass through unchanged.
  const std::string copy = folder_.File("report[1].doc");
  const auto pid = StartDefaultApplication(copy);
  ASSERT_TRUE(pid);
  const ProcessExit exit = WaitForProcess(*pid);
  EXPECT_TRUE(exit.exited);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);  // recorded before it slept, so it ran to its end
  EXPECT_EQ(RecordedArguments(calls[0]), std::vector<std::string>{copy});
  EXPECT_EQ(calls[0].Value("env.XDG_CURRENT_DESKTOP"), "X-Generic");

  SetOpenerOverride(folder_.File("no-such-opener"));
  int error = 0;
  EXPECT_FALSE(StartDefaultApplication(copy, &error));
  EXPECT_NE(error, 0);
}

TEST(PlatformShellOpener, ComesFromTheOverrideThenTheEnvironmentThenXdgOpen) {
  // The variable is unset first so that an outer environment cannot decide the first expectation.
  ScopedEnv unset("SELVANE_OPENER", std::nullopt);
  EXPECT_EQ(OpenerProgram(), "xdg-open");
  ScopedEnv configured("SELVANE_OPENER", "/opt/bin/my opener");
  EXPECT_EQ(OpenerProgram(), "/opt/bin/my opener");
  EXPECT_EQ(OpenerCommand("x")[0], "/opt/bin/my opener");
  SetOpenerOverride("/test/opener");
  EXPECT_EQ(OpenerProgram(), "/test/opener");
  SetOpenerOverride(std::nullopt);
  EXPECT_EQ(OpenerProgram(), "/opt/bin/my opener");
}

}  // namespace
}  // namespace selvane::platform::shell
