/*
 * Implements AtomicFileWriter. Open creates a hidden temporary in the target's folder, Write
 * appends to it, and Commit copies the permission bits, flushes, closes and renames it over the
 * target. Every failure goes through Fail, which keeps the first errno and removes the temporary.
 * Because Open refuses once error_ is set, a failed writer stays failed.
 */
#include "selvane/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "selvane/platform/temp_files.h"

namespace selvane::platform {
namespace {

// Makes the rename itself durable; failure here is not fatal because the
// replacement is already visible and complete.
void SyncFolder(const std::string& folder) {
  // A target given without a folder lives in the current directory, so "." is synced.
  UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.IsValid()) ::fsync(dir.Get());
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  // "a/b.txt" gives "a/"; "b.txt" gives "".
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string_view BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

AtomicFileWriter::AtomicFileWriter(std::string target_path, mode_t new_file_mode)
    : target_path_(std::move(target_path)), new_file_mode_(new_file_mode) {}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(int error) {
  // Later failures, including those during cleanup, do not replace the first errno.
  if (error_ == 0) error_ = error;
  Abandon();
  return false;
}

bool AtomicFileWriter::Open() {
  // Write and Commit both call Open, so repeated calls reuse the same temporary.
  if (fd_.IsValid()) return true;
  if (error_ != 0) return false;
  const std::string folder = FolderOf(target_path_);
  std::string prefix = ".";
  prefix += BaseName(target_path_);
  prefix += ".";
  int error = 0;
  // For "/data/cfg.ini" the temporary is "/data/.cfg.ini.<random>.tmp"; staying in the same folder
  // keeps the rename on one filesystem.
  auto file = CreateUniqueTempFile(folder.empty() ? "." : folder, prefix, ".tmp", &error);
  if (!file) return Fail(error);
  fd_ = std::move(file->fd);
  temp_path_ = std::move(file->path);
  return true;
}

bool AtomicFileWriter::Write(std::string_view data) {
  if (!Open()) return false;
  while (!data.empty()) {
    // A short write only removes what was written, and the loop sends the rest.
    const ssize_t written = ::write(fd_.Get(), data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!Open()) return false;
  struct stat existing {};
  // The 07777 mask keeps the permission and special bits and drops the file-type bits; any stat
  // failure falls back to new_file_mode_.
  const mode_t mode = ::stat(target_path_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : new_file_mode_;
  if (::fchmod(fd_.Get(), mode) != 0) return Fail(errno);
  // The data must be on disk before the rename, or after a crash the name could point to
  // incomplete content.
  if (::fsync(fd_.Get()) != 0) return Fail(errno);
  // Released first so fd_ does not close it a second time; close can report a write error that was
  // delayed.
  if (::close(fd_.Release()) != 0) return Fail(errno);
  if (::rename(temp_path_.c_str(), target_path_.c_str()) != 0) return Fail(errno);
  // The path now names the target, so it must be cleared before Abandon or the destructor could
  // unlink it.
  temp_path_.clear();
  SyncFolder(FolderOf(target_path_));
  return true;
}

void AtomicFileWriter::Abandon() {
  fd_.Reset();
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t new_file_mode, int* error) {
  AtomicFileWriter writer(path, new_file_mode);
  // Empty data still opens a temporary, so committing it leaves an empty file.
  const bool ok = writer.Write(data) && writer.Commit();
  if (error != nullptr) *error = writer.error();
  return ok;
}

}  // namespace selvane::platform
