/*
 * Implements the shared test helpers. RecordingOpener writes a shell script that the platform
 * shell uses as its opener, then reads the script's log back. The other helpers are thin wrappers
 * over popen, file streams, lstat and std::filesystem. The override is set in the constructor and
 * cleared in the destructor, so only code run while an instance is alive reaches the script.
 */
#include "test_support.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "selvane/platform/shell.h"

namespace selvane::testing {

namespace fs = std::filesystem;

RecordingOpener::RecordingOpener(const std::string& folder, int exitCode,
                                 const std::string& releaseFile, const std::string& extraShell)
    : logPath_(folder + "/opener.log") {
    const std::string script = folder + "/opener.sh";
    std::ostringstream body;
    // For each target the script logs "open" first and then, for a file, its mode and content,
    // giving the order open, mode, content, ended.
    body << "#!/bin/sh\n"
         << "printf 'open %s\\n' \"$1\" >> '" << logPath_ << "'\n"
         << "if [ -f \"$1\" ]; then\n"
         << "  printf 'mode %s\\n' \"$(stat -c %a \"$1\")\" >> '" << logPath_ << "'\n"
         << "  printf 'content %s\\n' \"$(cat \"$1\")\" >> '" << logPath_ << "'\n"
         << "fi\n";
    if (!releaseFile.empty()) {
        // It polls every 0.05 seconds until the release file exists, so "ended" shows when the
        // test let the viewer go.
        body << "while [ ! -e '" << releaseFile << "' ]; do sleep 0.05; done\n";
    }
    if (!extraShell.empty()) body << extraShell << "\n";
    // "ended" is written only after the release wait and extraShell, so a log without it means the
    // opener has not returned.
    body << "printf 'ended %s\\n' \"$1\" >> '" << logPath_ << "'\n"
         << "exit " << exitCode << "\n";
    WriteFile(script, body.str());
    ::chmod(script.c_str(), 0700);
    // The log is truncated, so lines from an earlier opener in the same folder never appear.
    WriteFile(logPath_, "");
    platform::shell::SetOpenerOverride(script);
}

RecordingOpener::~RecordingOpener() { platform::shell::SetOpenerOverride(std::nullopt); }

std::vector<std::string> RecordingOpener::log() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(logPath_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> RecordingOpener::targets() const {
    std::vector<std::string> opened;
    for (const std::string& line : log()) {
        // substr(5) drops the five-character "open " prefix.
        if (line.starts_with("open ")) opened.push_back(line.substr(5));
    }
    return opened;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandOutput RunCommand(const std::string& commandLine) {
    CommandOutput out;
    // 2>&1 merges standard error into the captured text. If popen fails, the result keeps exitCode
    // -1 and empty text.
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out.text += buffer;
    const int status = ::pclose(pipe);
    // An exit code is taken only for a normal exit, so a command killed by a signal leaves -1.
    if (status != -1 && WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // The stream is tested after writing, so a failure to open the file and a failure to write it
    // both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace selvane::testing
