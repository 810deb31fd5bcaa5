/*
 * Starts programs directly with posix_spawnp, without a shell, optionally replacing environment
 * variables, and collects their exit status. WaitForProcess blocks, and WaitForProcessFor polls
 * until a deadline. Children that nobody waits for can be handed to ReapLater and collected later
 * by ReapFinishedProcesses; both use one list guarded by a mutex. ProgramExists checks a name the
 * way a PATH search would, without running anything.
 */
#include "selvane/platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "selvane/platform/temp_files.h"

extern char** environ;

namespace selvane::platform {
namespace {

// The mutex and list are function-local statics, built on first call, so their use does not depend
// on static initialisation order.
std::mutex& PendingMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<pid_t>& PendingChildren() {
  static std::vector<pid_t> children;
  return children;
}

// Only a normal exit sets exited and code; a child killed by a signal leaves the
// default-constructed values.
ProcessExit FromStatus(int status) {
  ProcessExit result;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.code = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace

std::optional<pid_t> StartProcess(const std::vector<std::string>& argv, int* error) {
  return StartProcessWithEnvironment(argv, {}, error);
}

std::optional<pid_t> StartProcessWithEnvironment(const std::vector<std::string>& argv,
                                                 const std::vector<EnvironmentSetting>& settings, int* error) {
  if (argv.empty() || argv.front().empty()) {
    if (error != nullptr) *error = EINVAL;
    return std::nullopt;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // posix_spawnp takes non-const char pointers; the strings in argv outlive the call, and the list
  // ends with a null entry.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // changed owns the "NAME=value" strings and environment points into them, so changed must stay
  // alive until posix_spawnp returns.
  std::vector<std::string> changed;
  for (const auto& setting : settings) changed.push_back(setting.name + "=" + setting.value);
  std::vector<char*> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const bool replaced = std::any_of(settings.begin(), settings.end(), [text](const EnvironmentSetting& setting) {
      // An inherited entry is replaced only on an exact name match: a setting for "PATH" drops
      // "PATH=/bin" but keeps "PATHX=1".
      return text.size() > setting.name.size() && text.starts_with(setting.name) && text[setting.name.size()] == '=';
    });
    if (!replaced) environment.push_back(*entry);
  }
  // New values go last, after all kept inherited entries.
  for (auto& entry : changed) environment.push_back(entry.data());
  environment.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp searches PATH for a name without '/' and returns an error number instead of
  // setting errno; a missing program gives ENOENT.
  const int result = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environment.data());
  // error is also set on success, to 0.
  if (error != nullptr) *error = result;
  if (result != 0) return std::nullopt;
  return pid;
}

ProcessExit WaitForProcess(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) return FromStatus(status);
    // EINTR is retried; any other failure, such as ECHILD for a pid already reaped, returns the
    // default ProcessExit.
    if (done < 0 && errno != EINTR) return {};
  }
}

std::optional<ProcessExit> WaitForProcessFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // With WNOHANG, a result of 0 means the child is still running.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return FromStatus(status);
    // A wait error returns a value, not nullopt, so callers can tell it apart from a timeout.
    if (done < 0 && errno != EINTR) return ProcessExit{};
    // The deadline is checked after a poll, so even a zero limit looks once. A timeout leaves the
    // child unreaped, for a later wait or for ReapLater.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ReapLater(pid_t pid) {
  std::lock_guard lock(PendingMutex());
  PendingChildren().push_back(pid);
}

void ReapFinishedProcesses() {
  std::lock_guard lock(PendingMutex());
  auto& children = PendingChildren();
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A child is dropped from the list once it is reaped, or when ECHILD says it cannot be waited
    // for; children that are still running stay listed.
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // Both the mode bits and access(X_OK), which checks this user's rights, must allow execution;
  // S_ISREG rejects folders.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0 &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool ProgramExists(const std::string& program) {
  if (program.empty()) return false;
  // A name containing '/' is checked as a path, without searching PATH.
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to a fixed list; a PATH that is set but empty is a single empty
  // entry.
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const auto colon = dirs.find(':');
    // An empty entry means the current folder.
    const std::string candidate = JoinPath(dirs.substr(0, colon), program);
    if (IsExecutableFile(candidate)) return true;
    // The last entry has no colon, and substr(0, npos) above took the whole rest.
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace selvane::platform
