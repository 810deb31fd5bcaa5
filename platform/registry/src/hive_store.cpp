/*
 * Keeps each hive as a text file in a per-user folder and moves whole hives between disk and
 * memory. ReadHive loads without locking and takes the hive's exclusive lock only when the file
 * turns out damaged, so that the file can be renamed aside. UpdateHive always takes that lock,
 * loads, lets the caller change the hive, and writes it back atomically. Both go through
 * LoadLocked, which turns a missing or damaged file into an empty hive and reports only an
 * unreadable file as an error.
 */
#include "hive_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/file_lock.h"
#include "selvane/platform/temp_files.h"
#include "selvane/platform/unique_fd.h"

namespace selvane::platform::registry {
namespace {

// An empty variable counts as unset, so SELVANE_REGISTRY_DIR="" falls through to the next choice
// instead of naming the current folder.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

// Falls back to the password database when HOME is unset or empty, and to "/" when that gives
// nothing either.
std::string HomeFolder() {
  if (const char* home = NonEmptyEnv("HOME")) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return (entry != nullptr && entry->pw_dir != nullptr) ? entry->pw_dir : "/";
}

// Creates each prefix in turn: for "/a/b" it tries "/a", then "/a/b", and skips the empty prefix
// before a leading slash. EEXIST is accepted at each step, so the final stat is what rejects a
// last component that exists but is not a folder. A file in the middle of the path makes the next
// mkdir fail with ENOTDIR.
bool MakeFolders(const std::string& folder) {
  std::string partial;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const auto slash = folder.find('/', start);
    partial = folder.substr(0, slash);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only permission errors and a read-only file system count as access denied; any other errno, such
// as ENOTDIR or ENOSPC, becomes ERROR_CANTWRITE.
long FromErrno(int error) {
  return (error == EACCES || error == EPERM || error == EROFS) ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

enum class FileState { Missing, Read, Unreadable };

FileState ReadWholeFile(const std::string& path, std::string& content) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // ENOTDIR also counts as missing, so a file standing where a folder of the path should be reads
  // as an empty hive.
  if (!fd.IsValid()) return (errno == ENOENT || errno == ENOTDIR) ? FileState::Missing : FileState::Unreadable;
  content.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got == 0) return FileState::Read;
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileState::Unreadable;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

// Uses a UTC stamp of the form YYYYMMDDTHHMMSSZ. When that name is taken, it appends -2, -3 and so
// on until lstat finds nothing, so the rename does not replace an earlier damaged copy from the
// same second.
std::string AsidePath(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
  std::string base = path + ".damaged-" + stamp;
  std::string candidate = base;
  struct stat info {};
  for (int n = 2; ::lstat(candidate.c_str(), &info) == 0; ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// Moves a damaged hive out of the way so that it can be looked at later and
// the settings can start afresh; never deletes what the user had.
void KeepDamagedAside(const std::string& path, const HiveParseError& error) {
  const std::string aside = AsidePath(path);
  if (::rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr,
                 "Selvane: the settings file %s is damaged (line %zu: %s). It was kept as %s and the "
                 "settings start empty.\n",
                 path.c_str(), error.line, error.reason.c_str(), aside.c_str());
  } else {
    // The file stays in place, so the next load finds it damaged again and retries the move.
    std::fprintf(stderr,
                 "Selvane: the settings file %s is damaged (line %zu: %s) and could not be moved aside; "
                 "its settings are ignored.\n",
                 path.c_str(), error.line, error.reason.c_str());
  }
}

// Loads the hive; the caller holds the exclusive lock when `may_move_aside`.
long LoadLocked(const std::string& path, Hive& hive, bool may_move_aside, bool* damaged) {
  std::string content;
  switch (ReadWholeFile(path, content)) {
    case FileState::Missing:
      hive = Hive();
      return ERROR_SUCCESS;
    case FileState::Unreadable:
      return ERROR_ACCESS_DENIED;
    case FileState::Read:
      break;
  }
  HiveParseError error;
  if (auto parsed = ParseHive(content, &error)) {
    hive = std::move(*parsed);
    return ERROR_SUCCESS;
  }
  // Parse failure is not an error for the caller. The hive is reset to empty, so nothing
  // half-parsed is used, and the move aside happens only under the lock.
  if (damaged != nullptr) *damaged = true;
  if (may_move_aside) KeepDamagedAside(path, error);
  hive = Hive();
  return ERROR_SUCCESS;
}

// The lock lives in its own file, so it is not the file that writers replace by renaming.
std::string LockPath(Root root) { return HivePath(root) + ".lock"; }

}  // namespace

std::string RegistryFolder() {
  if (const char* folder = NonEmptyEnv("SELVANE_REGISTRY_DIR")) return folder;
  if (const char* config = NonEmptyEnv("XDG_CONFIG_HOME")) return JoinPath(config, "selvane/registry");
  return JoinPath(HomeFolder(), ".config/selvane/registry");
}

std::string HivePath(Root root) {
  return JoinPath(RegistryFolder(), root == Root::CurrentUser ? "HKEY_CURRENT_USER.hive" : "HKEY_LOCAL_MACHINE.hive");
}

long ReadHive(Root root, Hive& hive) {
  // Writers replace the file by renaming, so a lock-free read sees one whole
  // version. Only a damaged file needs the lock, to move it aside safely.
  bool damaged = false;
  const long result = LoadLocked(HivePath(root), hive, false, &damaged);
  if (result != ERROR_SUCCESS || !damaged) return result;
  FileLock lock(LockPath(root), FileLock::Mode::Exclusive);
  if (!lock.IsHeld()) return ERROR_SUCCESS;  // read as empty; a writer will move it aside
  // Reloads under the lock instead of reusing the first read, since another process may have moved
  // the file aside or written a good one in between.
  return LoadLocked(HivePath(root), hive, true, nullptr);
}

long UpdateHive(Root root, const std::function<long(Hive& hive, bool& changed)>& change) {
  // The folder must exist before the lock file inside it can be opened.
  if (!MakeFolders(RegistryFolder())) return FromErrno(errno);
  FileLock lock(LockPath(root), FileLock::Mode::Exclusive);
  if (!lock.IsHeld()) return FromErrno(lock.error());
  Hive hive;
  const std::string path = HivePath(root);
  // Loading under the lock applies the change to the latest version, so no concurrent writer's
  // update is lost between the read and the write.
  if (const long result = LoadLocked(path, hive, true, nullptr); result != ERROR_SUCCESS) return result;
  bool changed = false;
  // A failing change, or one that changed nothing, returns without touching the file.
  if (const long result = change(hive, changed); result != ERROR_SUCCESS || !changed) return result;
  int error = 0;
  if (!WriteFileAtomically(path, SerialiseHive(hive), 0600, &error)) return FromErrno(error);
  return ERROR_SUCCESS;
}

}  // namespace selvane::platform::registry
