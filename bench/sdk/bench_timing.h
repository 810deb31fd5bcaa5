// Timing helpers shared by the SDK benchmarks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace selvane::bench {

// Wall-clock seconds of one call.
double secondsOf(const std::function<void()>& work);

// The fastest of `runs` timings of `work`: on a shared machine the other
// timings mostly measure the neighbours, for both sides of a ratio alike.
double bestSecondsOf(int runs, const std::function<void()>& work);

// Runs a program (no shell) with its output sent to /dev/null; returns its exit status.
int runQuietly(const std::vector<std::string>& argv);

// A fresh folder under the temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void printRatio(const std::string& what, double ours, const std::string& peer, double theirs, double target);

}  // namespace selvane::bench
