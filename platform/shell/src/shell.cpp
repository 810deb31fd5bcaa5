#include "selvane/platform/shell.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "selvane/platform/process.h"

namespace selvane::platform::shell {
namespace {

// How long an opener may take to say whether it found a handler; one that
// runs longer is the handler itself (xdg-open without a desktop session runs
// the application in the foreground).
constexpr std::chrono::milliseconds kOpenerVerdictWait{3000};

// xdg-open's exit codes.
constexpr int kOpenerFileMissing = 2;

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::string>& OpenerOverride() {
  static std::optional<std::string> program;
  return program;
}

}  // namespace

std::string OpenerProgram() {
  {
    std::lock_guard lock(OverrideMutex());
    if (OpenerOverride()) return *OpenerOverride();
  }
  const char* configured = std::getenv("SELVANE_OPENER");
  return (configured != nullptr && *configured != '\0') ? configured : "xdg-open";
}

void SetOpenerOverride(std::optional<std::string> program) {
  std::lock_guard lock(OverrideMutex());
  OpenerOverride() = std::move(program);
}

std::vector<std::string> OpenerCommand(const std::string& target) {
  return {OpenerProgram(), target.starts_with('-') ? "./" + target : target};
}

long OpenWithDefaultHandler(const std::string& target) {
  ReapFinishedProcesses();
  if (target.empty()) return SE_ERR_FNF;
  int error = 0;
  const auto pid = StartProcess(OpenerCommand(target), &error);
  if (!pid) return error == ENOENT || error == EACCES ? SE_ERR_NOASSOC : SE_ERR_OOM;
  const auto exit = WaitForProcessFor(*pid, kOpenerVerdictWait);
  if (!exit) {
    ReapLater(*pid);
    return kOpenStarted;
  }
  if (exit->exited && exit->code == 0) return kOpenStarted;
  if (exit->exited && exit->code == kOpenerFileMissing) return SE_ERR_FNF;
  return SE_ERR_NOASSOC;
}

std::optional<pid_t> StartDefaultApplication(const std::string& file, int* error) {
  ReapFinishedProcesses();
  // In its generic mode xdg-open runs the application from the file's desktop
  // entry in the foreground, so the process we wait on lasts as long as the
  // viewer; a desktop's own launcher would return at once.
  return StartProcessWithEnvironment(OpenerCommand(file), {{"XDG_CURRENT_DESKTOP", "X-Generic"}}, error);
}

}  // namespace selvane::platform::shell
