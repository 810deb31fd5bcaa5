/*
 * Shared helpers for the fault tests. A Fault row becomes a set of SELVANE_FAULT_* variables,
 * which ArmedFault sets in this process (reloading the linked injector when it is built and when
 * it is destroyed) or which RunProgram hands to a spawned child that has the injector preloaded.
 * RunProgram builds the child's environment from this process's own: it strips inherited fault
 * variables, applies the caller's sets and removals, then gathers the child's combined output and
 * exit status. Snapshot, ReadWhole and WriteWhole let a test compare a folder before and after a
 * run.
 */
#include "fault_support.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "fault_injector.h"

#include <gtest/gtest.h>
#include <csignal>

extern char** environ;

namespace selvane::faults {

namespace fs = std::filesystem;

std::string FaultName(const Fault& fault) { return fault.name; }

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// fs::canonical requires `folder` to exist and throws std::filesystem::filesystem_error otherwise;
// the variable gets the absolute, link-resolved path. The skip count is passed as decimal text, so
// a skip of 3 becomes "3".
Environment FaultEnvironment(const Fault& fault, const std::string& folder, const std::string& log, long skip) {
    return {{"SELVANE_FAULT_OP", fault.op},
            {"SELVANE_FAULT_ERROR", fault.error},
            {"SELVANE_FAULT_DIR", fs::canonical(folder).string()},
            {"SELVANE_FAULT_LOG", log},
            {"SELVANE_FAULT_SKIP", std::to_string(skip)}};
}

ArmedFault::ArmedFault(const Fault& fault, const std::string& folder, long skip) {
    for (const auto& [name, value] : FaultEnvironment(fault, folder, "", skip)) {
        // FaultEnvironment fills every value, so dereferencing the optional is always valid here.
        env_.push_back(std::make_unique<platform::testing::ScopedEnv>(name, *value));
    }
    // The reload comes only after all five variables are set, so the injector reads them as a
    // complete set and starts its count at zero.
    selvane_faults_reload();
}

ArmedFault::~ArmedFault() {
    // The ScopedEnv objects are destroyed before the reload, so the injector rereads the variables
    // as they stand once this object's settings are gone.
    env_.clear();
    selvane_faults_reload();
}

// The count covers faults since the most recent reload, which is this object's constructor unless
// something else reloaded in between.
long ArmedFault::fired() const { return selvane_faults_fired(); }

ProgramRun RunProgram(const std::vector<std::string>& argv, const Environment& env, bool preload) {
    std::map<std::string, std::string> merged;
    // Entries without '=' are skipped. Because the map keeps one value per name, a later duplicate
    // name overwrites an earlier one.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Variables of an outer fault run must not leak into this one.
    for (auto it = merged.begin(); it != merged.end();) {
        // erase returns the following iterator, so each branch advances `it` exactly once.
        it = it->first.starts_with("SELVANE_FAULT_") ? merged.erase(it) : std::next(it);
    }
    // The caller's entries are applied after stripping, so a caller can still pass SELVANE_FAULT_*
    // variables. An empty optional removes the name.
    for (const auto& [name, value] : env) {
        if (value) {
            merged[name] = *value;
        } else {
            merged.erase(name);
        }
    }
    if (preload) {
        merged["LD_PRELOAD"] = SELVANE_FAULT_INJECTOR;
        // A sanitizer runtime wants to come first; the injector only wraps calls.
        merged["ASAN_OPTIONS"] = "verify_asan_link_order=0:" + merged["ASAN_OPTIONS"];
    }
    std::vector<std::string> envText;
    // The map iterates in name order, so the child's environment is sorted by name.
    for (const auto& [name, value] : merged) envText.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    // The pointers point into envText, which is not changed again, so they stay valid until the
    // spawn.
    for (auto& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    // posix_spawn takes non-const char pointers, so the arguments are copied out of the const
    // vector.
    std::vector<std::string> argvCopy = argv;
    for (auto& text : argvCopy) args.push_back(text.data());
    args.push_back(nullptr);

    int pipeFds[2];
    // Both ends are close-on-exec. Only the dup2 copies at descriptors 1 and 2 survive into the
    // child, which leaves the child with no stray pipe descriptors.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // Standard input reads from /dev/null, so a child that reads input gets end-of-file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    // posix_spawn does no PATH search, so argv[0] must be a path to the program.
    const int spawned = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProgramRun run;
    // On a failed spawn the result keeps exited false, exitCode -1 and signal 0, and carries only
    // the message.
    if (spawned != 0) {
        ::close(pipeFds[0]);
        run.output = "cannot start " + argv[0];
        return run;
    }
    char buffer[4096];
    for (;;) {
        // EOF arrives once every holder of the write end has closed it. The parent closed its own
        // copy just above; without that, this loop would block forever.
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A killed child gives exited false, exitCode -1 and its signal number. A normal exit gives
    // signal 0.
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    // The iterator throws if `folder` is missing.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            // Folders are recorded with empty content, so an empty leftover folder still shows up
            // in a comparison.
            entries[name + "/"] = "";
        } else {
            entries[name] = ReadWhole(entry.path().string());
        }
    }
    return entries;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // If the file cannot be opened, nothing is inserted and the result is an empty string rather
    // than an exception; faultLog relies on this when no fault fired.
    content << in.rdbuf();
    return content.str();
}

void WriteWhole(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // One check after writing catches both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool PermissionBitsDoNotStopUs() { return ::geteuid() == 0; }

bool KilledDuringWrite(const std::string& folder, const std::function<void()>& work) {
    const pid_t child = ::fork();
    // A failed fork is reported as false, the same as a child that was not killed.
    if (child < 0) return false;
    if (child == 0) {
        // The fault is armed only in the child's copy of the process, so the parent's environment
        // and injector are never affected.
        ArmedFault fault(kKilledDuringWrite, folder);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void ExpectOnlyPrivate(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        // lstat examines a symbolic link itself rather than its target. A failed ASSERT returns
        // only from this helper; the remaining paths are not checked.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
        // Only the permission bits are compared, so a file with mode 0644 fails against 0600, and
        // a folder with 0755 fails against 0700.
        EXPECT_EQ(info.st_mode & 0777, S_ISDIR(info.st_mode) ? 0700u : 0600u) << path;
    }
}

}  // namespace selvane::faults
