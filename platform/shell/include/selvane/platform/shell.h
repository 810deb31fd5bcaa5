#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace selvane::platform::shell {

// Results in the style of ShellExecute: above 32 means the target was handed
// to its handler; 32 or less is a failure code.
inline constexpr long kOpenStarted = 42;
inline constexpr long SE_ERR_OOM = 0;  // the opener could not be started at all
inline constexpr long SE_ERR_FNF = 2;  // the file to open does not exist
inline constexpr long SE_ERR_NOASSOC = 31;  // no handler, or the handler failed

// The program that opens files and addresses with the desktop's default
// handler: the override set by a test, else SELVANE_OPENER (a program path or
// name, run as is), else "xdg-open".
std::string OpenerProgram();
// Replaces the opener for this process (tests); nothing restores the default.
void SetOpenerOverride(std::optional<std::string> program);

// The argument list that opens `target`: the opener, then the target. A target
// that starts with '-' is passed as "./target" so it cannot read as an option.
std::vector<std::string> OpenerCommand(const std::string& target);

// Opens a web address or a file with its default handler (the "open" verb),
// without a shell: the target reaches the opener as one argument, verbatim.
// Waits briefly for the opener's verdict; an opener still running after that
// has started the handler and counts as success.
long OpenWithDefaultHandler(const std::string& target);

// Starts the default application for `file` and returns the process to wait
// on: the opener, run in xdg-open's generic mode (XDG_CURRENT_DESKTOP set to
// X-Generic), where it runs the application in the foreground and so lasts as
// long as the viewer. Nothing, with errno in *error, when it could not start.
std::optional<pid_t> StartDefaultApplication(const std::string& file, int* error = nullptr);

}  // namespace selvane::platform::shell
