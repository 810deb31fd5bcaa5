/*
 * Implements the shared timing helpers. secondsOf times one call on the steady clock, and
 * bestSecondsOf keeps the smallest of several such timings. runQuietly starts a program found
 * through PATH, discards its standard output and waits for its exit status. ScratchFolder creates
 * a unique temporary folder with mkdtemp and removes it recursively when destroyed, and printRatio
 * prints our time against a peer's with a met or MISSED verdict.
 */
#include "bench_timing.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace selvane::bench {

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first timing is taken before the loop, so work runs at least once even when runs is zero or
// negative; runs = 3 gives three calls and keeps the smallest.
double bestSecondsOf(int runs, const std::function<void()>& work) {
    double best = secondsOf(work);
    for (int i = 1; i < runs; ++i) best = std::min(best, secondsOf(work));
    return best;
}

int runQuietly(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; standard error is inherited, so a failing program's
    // messages still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp reports a failed start through its return value, not errno; the file actions
    // are destroyed before throwing.
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal yields -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "selvane-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place and creates the folder with mode 0700, which
    // is why the pattern is a mutable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void printRatio(const std::string& what, double ours, const std::string& peer, double theirs, double target) {
    // For example, ours 0.3 s and theirs 0.2 s give ratio 1.50, reported as met against a target
    // of 2.0.
    const double ratio = ours / theirs;
    std::printf("%s: %.4f s; %s: %.4f s; ratio %.2fx (target <= %.1fx) %s\n", what.c_str(), ours, peer.c_str(),
                theirs, ratio, target, ratio <= target ? "met" : "MISSED");
}

}  // namespace selvane::bench
