// A person's computer for a whole-suite scenario: a folder holding their
// installed suite, home, settings, TMP and machine id, and the environment
// under which the suite's programs (or the add-in in this process) run as
// that person on that computer.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "selvane/platform/process.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::e2e {

class UserHome {
public:
    // `machineId` is the content of this computer's machine-id file. The
    // suite is installed in the home's own folder unless `suiteFolder` names
    // another one.
    explicit UserHome(const std::string& machineId, std::string suiteFolder = {});

    // A path inside this home's folder.
    std::string path(const std::string& name) const { return folder_.File(name); }
    // The folder the suite is installed in (programs, libraries, address book).
    const std::string& suite() const { return suite_; }
    std::string tmp() const { return path("tmp"); }
    std::string addressBook() const { return suite() + "/AddressBook.QRNA"; }
    // What the recording mail client was handed.
    std::string mailRecord() const { return path("mail.record"); }
    // Copies of the files the default application was asked to open.
    std::string opened() const { return path("opened"); }

    // This computer's Computer ID as contact records carry it.
    std::string computerId() const;

    // Puts these files of the built suite into suite(): hard links where the
    // file system allows, copies otherwise (programs find their folder from
    // their own path, so a symbolic link would not do).
    void installSuite(std::initializer_list<const char*> files) const;

    // HOME, XDG folders, registry folder, TMP, machine id, the opener that
    // keeps copies in opened(), the recording mail client and a semaphore scope.
    std::vector<platform::EnvironmentSetting> environment() const;

    // The same settings for this process, while the returned guard lives
    // (the add-in runs inside the test).
    std::shared_ptr<void> enter() const;

private:
    platform::testing::ScratchFolder folder_;
    std::string suite_;
};

// A program of a home's suite started under a headless user-interface script.
class ScriptedRun {
public:
    // `name` keeps the script and log of several runs in one home apart.
    ScriptedRun(const UserHome& home, const std::string& program, const std::vector<std::string>& arguments,
                const std::string& script, const std::string& name);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits for the end (killing the program after `limitSeconds`); its exit
    // code, or -1 when it did not exit by itself.
    int wait(int limitSeconds = 120);
    bool running();
    std::string log() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string logPath_;
};

// Starts, waits and returns the exit code; `log` receives the run's log.
int RunScripted(const UserHome& home, const std::string& program, const std::vector<std::string>& arguments,
                const std::string& script, std::string* log = nullptr, const std::string& name = "run");

// The name under which tobrin hands the first copy of the document
// "<name>.qrn" to the viewer: "<name>[1]<extension of the original>".
std::string FirstCopyName(const std::string& name, const std::string& originalExtension);

// Every regular file of a folder with its content.
std::map<std::string, std::string> FolderContent(const std::string& folder);
// The same names with the same bytes (a difference is reported by name and
// size, not by dumping the bytes).
void ExpectSameFiles(const std::map<std::string, std::string>& actual,
                     const std::map<std::string, std::string>& expected);

// Writes `content` to `path`, creating missing folders.
void WriteFile(const std::string& path, const std::string& content);
// Names of the regular files in a folder, sorted; empty when it is missing.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace selvane::e2e
