/*
 * Tests named semaphores across holders. A later Create reports that the name exists while any
 * holder, in this process or another, still has it. A Create after the last holder has closed or
 * exited starts afresh. It also checks that POSIX names are per user, sanitised and limited in
 * length.
 */
#include "selvane/platform/named_semaphore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "selvane/platform/temp_files.h"

namespace selvane::platform {
namespace {

// A name of its own per test run, so runs side by side do not meet.
std::string UniqueName(const char* base) { return std::string(base) + RandomHexName(); }

// The returned semaphore goes out of scope on return, so each call is only a brief extra holder.
bool CreateAndReportExisted(const std::string& name) {
  bool existed = false;
  auto semaphore = NamedSemaphore::Create(name, &existed);
  EXPECT_TRUE(semaphore);
  return existed;
}

TEST(PlatformNamedSemaphore, SecondHolderSeesItExistsAndLastCloseRemovesIt) {
  const std::string name = UniqueName("SelvaneOutlookInstanceSemaphore");
  bool existed = true;
  auto first = NamedSemaphore::Create(name, &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  // Within one process the second Create still sees the first as a live holder, because each
  // holder lock is a separate open of the file.
  auto second = NamedSemaphore::Create(name, &existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);

  first->Close();
  EXPECT_TRUE(CreateAndReportExisted(name));  // `second` still holds it
  second->Close();
  // The last Close unlinked the name, so this Create makes a new one.
  EXPECT_FALSE(CreateAndReportExisted(name));
}

TEST(PlatformNamedSemaphore, ExistsWhileAnotherProcessHoldsItAndNotAfterThatProcessEnds) {
  const std::string name = UniqueName("SelvaneOutlookLoadSemaphore");
  // Two pipes order the processes: the child writes to ready once it holds the semaphore, then
  // blocks reading release until the parent has checked.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The semaphore is kept in a static and the child leaves through _exit, which runs no static
    // destructors, so neither Close nor a destructor runs, as in a crash.
    bool existed = true;
    // Deliberately never closed: the process ends holding it.
    static std::optional<NamedSemaphore> held = NamedSemaphore::Create(name, &existed);
    // 'y' means the child created the name itself.
    char byte = held && !existed ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_TRUE(CreateAndReportExisted(name));

  (void)!::write(release[1], &byte, 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child's exit closed its descriptors and so dropped its holder lock, so Create finds the
  // leftover name stale and makes a new one.
  EXPECT_FALSE(CreateAndReportExisted(name));
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST(PlatformNamedSemaphore, PosixNamesArePerUserAndPortable) {
  const std::string prefix = "/selvane-" + std::to_string(::getuid()) + "-";
  EXPECT_EQ(NamedSemaphore::PosixName("SelvaneOutlookLoadSemaphore"), prefix + "SelvaneOutlookLoadSemaphore");
  // Backslash, slash and space each become '_'.
  EXPECT_EQ(NamedSemaphore::PosixName("Local\\a/b c"), prefix + "Local_a_b_c");
  const std::string long_a = NamedSemaphore::PosixName(std::string(300, 'a'));
  const std::string long_b = NamedSemaphore::PosixName(std::string(299, 'a') + "b");
  // Both names exceed the length cap, so they are cut and given a hash suffix; they differ only in
  // their last character, yet still map to different names.
  EXPECT_LE(long_a.size(), 240u);
  EXPECT_NE(long_a, long_b);
}

}  // namespace
}  // namespace selvane::platform
