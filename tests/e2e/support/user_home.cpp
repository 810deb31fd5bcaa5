/*
 * Supplies the sandboxed computer for end-to-end tests. UserHome lays out folders, a machine-id
 * file and an opener script, links the built suite into place, and builds the environment that
 * points the suite at all of them. ScriptedRun starts a suite program under that environment, adds
 * a headless UI script and log, and reaps the program; RunScripted does start, wait and log read
 * in one call. The free functions write, list and compare folder contents for assertions.
 */
#include "user_home.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "selvane/engine/engine.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::e2e {

namespace fs = std::filesystem;
using platform::testing::ScopedEnv;

namespace {

// Each call gives a new scope from the process id and a per-process counter, so every
// environment() built shares no semaphore scope with another, even across concurrent test
// processes: in process 42 the first call gives e2e-42-0, the next e2e-42-1.
std::string NextSemaphoreScope() {
    static int counter = 0;
    return "e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    // trunc drops any previous content; binary keeps bytes such as \r\n unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // A failed open or write leaves the stream failed, so this throws instead of leaving the test
    // to check a missing or short file.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing folder give an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename());
    }
    // Directory order is unspecified; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FirstCopyName(const std::string& name, const std::string& originalExtension) {
    // Example: "figures.bin" with ".bin" gives "figures.bin[1].bin".
    return name + "[1]" + originalExtension;
}

std::map<std::string, std::string> FolderContent(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesIn(folder)) {
        files[name] = platform::testing::ReadFileContent(folder + "/" + name).value_or("");
    }
    return files;
}

void ExpectSameFiles(const std::map<std::string, std::string>& actual,
                     const std::map<std::string, std::string>& expected) {
    std::vector<std::string> actualNames;
    std::vector<std::string> expectedNames;
    for (const auto& entry : actual) actualNames.push_back(entry.first);
    for (const auto& entry : expected) expectedNames.push_back(entry.first);
    // Comparing the sorted name lists reports extra and missing files in one failure; the loop
    // then compares bytes only for names found on both sides.
    EXPECT_EQ(actualNames, expectedNames);
    for (const auto& [name, content] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) continue;
        EXPECT_TRUE(found->second == content)
            << name << ": " << found->second.size() << " bytes, expected " << content.size();
    }
}

UserHome::UserHome(const std::string& machineId, std::string suiteFolder)
    : suite_(suiteFolder.empty() ? path("suite") : std::move(suiteFolder)) {
    fs::create_directories(suite_);
    for (const char* folder : {"tmp", "home/.config", "home/.local/share", "registry", "opened"}) {
        fs::create_directories(path(folder));
    }
    WriteFile(path("machine-id"), machineId + "\n");
    // The default application: keeps a copy of what it was given to show.
    WriteFile(path("opener.sh"), "#!/bin/sh\nexec cp -- \"$1\" '" + opened() + "/'\n");
    ::chmod(path("opener.sh").c_str(), 0700);
}

std::string UserHome::computerId() const {
    char text[16];
    // The file is read back with the newline the constructor wrote, and the engine's value is
    // printed in lowercase hexadecimal.
    std::snprintf(text, sizeof text, "%x", engine::computerIdFromMachineId(
                                              platform::testing::ReadFileContent(path("machine-id")).value_or("")));
    return text;
}

void UserHome::installSuite(std::initializer_list<const char*> files) const {
    for (const char* name : files) {
        const fs::path from = fs::path(SELVANE_SUITE_DIR) / name;
        const fs::path to = fs::path(suite()) / name;
        // Never rewritten: a library in use is mapped from this very file.
        if (fs::exists(to)) continue;
        std::error_code linkError;
        // Across file systems a hard link fails, and the file is copied instead.
        fs::create_hard_link(from, to, linkError);
        if (linkError) fs::copy_file(from, to);
    }
}

std::vector<platform::EnvironmentSetting> UserHome::environment() const {
    return {
        {"HOME", path("home")},
        {"XDG_CONFIG_HOME", path("home/.config")},
        {"XDG_DATA_HOME", path("home/.local/share")},
        {"SELVANE_REGISTRY_DIR", path("registry")},
        {"TMP", tmp()},
        {"SELVANE_MACHINE_ID_FILE", path("machine-id")},
        {"SELVANE_OPENER", path("opener.sh")},
        {"SELVANE_MAPI_LIBRARY", SELVANE_MAPI_RECORDING_LIBRARY},
        {"SELVANE_MAPI_RECORD", mailRecord()},
        {"SELVANE_SEMAPHORE_SCOPE", NextSemaphoreScope()},
    };
}

std::shared_ptr<void> UserHome::enter() const {
    // Each ScopedEnv holds one variable; the vector is handed out as shared_ptr<void>, so callers
    // only control how long the settings last.
    auto guards = std::make_shared<std::vector<std::unique_ptr<ScopedEnv>>>();
    for (const auto& setting : environment()) {
        guards->push_back(std::make_unique<ScopedEnv>(setting.name, setting.value));
    }
    return guards;
}

ScriptedRun::ScriptedRun(const UserHome& home, const std::string& program,
                         const std::vector<std::string>& arguments, const std::string& script,
                         const std::string& name)
    : logPath_(home.path(name + ".log")) {
    const std::string scriptPath = home.path(name + ".script");
    WriteFile(scriptPath, script);
    std::vector<std::string> argv{home.suite() + "/" + program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The home's settings plus the three that select the headless UI, its script and its log; the
    // script file is written before the program starts.
    auto environment = home.environment();
    environment.push_back({"SELVANE_UI", "headless"});
    environment.push_back({"SELVANE_UI_SCRIPT", scriptPath});
    environment.push_back({"SELVANE_UI_LOG", logPath_});
    // When starting fails pid_ stays -1, so started() is false and wait() returns -1 at once.
    if (auto pid = platform::StartProcessWithEnvironment(argv, environment)) pid_ = *pid;
}

ScriptedRun::~ScriptedRun() {
    // A zero limit kills a program still running, so no child outlives its ScriptedRun.
    if (pid_ > 0) wait(0);
}

int ScriptedRun::wait(int limitSeconds) {
    if (pid_ <= 0) return exitCode_;
    auto ended = platform::WaitForProcessFor(pid_, std::chrono::seconds(limitSeconds));
    // On timeout the program is killed, then reaped without a limit.
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ended = platform::WaitForProcess(pid_);
    }
    // Later wait() or running() calls return the stored result without touching the reaped pid.
    pid_ = -1;
    exitCode_ = ended->exited ? ended->code : -1;
    return exitCode_;
}

bool ScriptedRun::running() {
    if (pid_ <= 0) return false;
    // A zero timeout only polls; an ended program is reaped here and its code kept for wait().
    if (auto ended = platform::WaitForProcessFor(pid_, std::chrono::milliseconds(0))) {
        pid_ = -1;
        exitCode_ = ended->exited ? ended->code : -1;
        return false;
    }
    return true;
}

std::string ScriptedRun::log() const { return platform::testing::ReadFileContent(logPath_).value_or(""); }

int RunScripted(const UserHome& home, const std::string& program, const std::vector<std::string>& arguments,
                const std::string& script, std::string* log, const std::string& name) {
    ScriptedRun run(home, program, arguments, script, name);
    // Uses the default limit of 120 seconds.
    const int code = run.wait();
    if (log != nullptr) *log = run.log();
    return code;
}

}  // namespace selvane::e2e
