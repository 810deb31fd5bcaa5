#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace selvane::platform {

// Starts argv[0] (looked up on PATH when it holds no '/') with the given
// arguments, exactly as they are: no shell ever sees them. Returns the child's
// id, or nothing with errno in *error (ENOENT when the program is missing).
std::optional<pid_t> StartProcess(const std::vector<std::string>& argv, int* error = nullptr);

// An environment variable the child gets in place of this process's value.
struct EnvironmentSetting {
  std::string name;
  std::string value;
};

// StartProcess with some environment variables set differently for the child.
std::optional<pid_t> StartProcessWithEnvironment(const std::vector<std::string>& argv,
                                                 const std::vector<EnvironmentSetting>& settings,
                                                 int* error = nullptr);

// How a waited-for child ended.
struct ProcessExit {
  bool exited = false;  // false: killed by a signal, or the wait failed
  int code = -1;        // exit code when exited
};

// Waits until the child ends and reaps it.
ProcessExit WaitForProcess(pid_t pid);

// Waits at most `limit`; nothing when the child is still running (it is then
// left to the caller, who may wait again or hand it to ReapLater).
std::optional<ProcessExit> WaitForProcessFor(pid_t pid, std::chrono::milliseconds limit);

// Keeps a child that is still running so that it is reaped by a later call to
// ReapFinishedProcesses instead of staying a zombie; the caller no longer cares
// about its result.
void ReapLater(pid_t pid);
void ReapFinishedProcesses();

// True when `program` would be found: an executable path, or a name on PATH.
bool ProgramExists(const std::string& program);

}  // namespace selvane::platform
