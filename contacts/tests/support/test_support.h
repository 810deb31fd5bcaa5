// Test helpers shared by the contact-dialog and companion tests: a private
// temporary folder, scoped environment variables, a registry of its own and a
// recording opener in place of the desktop's default handler.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::testing {

// A scratch folder with `folder / "name"` for the paths inside it.
class TempDir : public platform::testing::ScratchFolder {
public:
    std::string operator/(const std::string& name) const { return File(name); }
};

using platform::testing::ScopedEnv;

// Replaces the opener with a script that appends each target to a log. With
// `exitCode` != 0 it fails as a missing handler would. With a `releaseFile`
// it keeps running until that file exists, as a viewer the user still has
// open. For a target that is a file it also notes its mode and content, as a
// viewer saw them; `extraShell` runs last (such as a viewer deleting the file).
class RecordingOpener {
public:
    explicit RecordingOpener(const std::string& folder, int exitCode = 0,
                             const std::string& releaseFile = {},
                             const std::string& extraShell = {});
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // Lines written so far: "open <target>", for files "mode <octal>" and
    // "content <text>", and "ended <target>" when it returns.
    std::vector<std::string> log() const;
    std::vector<std::string> targets() const;  // the opened targets, in order

private:
    std::string logPath_;
};

// A text as one single-quoted word of a POSIX shell command line.
std::string ShellQuote(const std::string& text);

struct CommandOutput {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string text;   // standard output and error together
};
// Runs a shell command line (test set-up only) and collects what it printed.
CommandOutput RunCommand(const std::string& commandLine);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);
// Names of the entries in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path);

}  // namespace selvane::testing
