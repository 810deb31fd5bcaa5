// What the fault tests share: the table of faults, arming the injector in this
// process or for a program, running a program under it, and looking at a
// folder before and after.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::faults {

struct Fault {
    const char* name;   // for test names and messages
    const char* op;     // write | fsync | create | rename
    const char* error;  // ENOSPC | EIO | EACCES | EROFS | KILL
};

// A full disk and a broken disk at the write and at the flush, a folder (or
// file system) that refuses new files, and a replacement that cannot be
// renamed into place.
inline const Fault kDiskFaults[] = {
    {"FullDiskAtWrite", "write", "ENOSPC"}, {"FailingWrite", "write", "EIO"},
    {"FullDiskAtFsync", "fsync", "ENOSPC"}, {"FailingFsync", "fsync", "EIO"},
    {"ReadOnlyFolder", "create", "EACCES"}, {"ReadOnlyFileSystem", "create", "EROFS"},
    {"FailingRename", "rename", "EIO"},
};
inline const Fault kKilledDuringWrite{"KilledDuringWrite", "write", "KILL"};

std::string FaultName(const Fault& fault);
void PrintTo(const Fault& fault, std::ostream* out);

// Variables for a program: a value to set, or nothing to remove the variable.
using Environment = std::map<std::string, std::optional<std::string>>;

// The environment that arms the injector for calls under `folder`; `log`
// receives one line per injected fault; the first `skip` matching calls pass.
Environment FaultEnvironment(const Fault& fault, const std::string& folder, const std::string& log,
                             long skip = 0);

// Arms the injector linked into this test for as long as it lives; the first
// `skip` matching calls pass.
class ArmedFault {
public:
    ArmedFault(const Fault& fault, const std::string& folder, long skip = 0);
    ~ArmedFault();
    ArmedFault(const ArmedFault&) = delete;
    ArmedFault& operator=(const ArmedFault&) = delete;
    long fired() const;

private:
    std::vector<std::unique_ptr<platform::testing::ScopedEnv>> env_;
};

struct ProgramRun {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;  // when it did not exit
    std::string output;  // standard output and error
};

// Runs a program with extra environment (and with the injector preloaded when
// `preload` is set), without a shell, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv, const Environment& env, bool preload);

// Name -> content of every regular file under a folder (recursively, names
// relative to it); folders appear with a trailing "/".
std::map<std::string, std::string> Snapshot(const std::string& folder);

std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& content);

// True when this process writes through permission bits (root).
bool PermissionBitsDoNotStopUs();

// Runs `work` in a child process whose writes under `folder` are killed midway;
// true when the child died of that kill.
bool KilledDuringWrite(const std::string& folder, const std::function<void()>& work);

// Fails the test for any of `paths` that others could read: files must be
// 0600 and folders 0700.
void ExpectOnlyPrivate(const std::vector<std::string>& paths);

}  // namespace selvane::faults
