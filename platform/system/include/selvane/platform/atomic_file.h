#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "selvane/platform/unique_fd.h"

namespace selvane::platform {

// Replaces a file so that readers see either the old content or the complete
// new one, never a mix: the data goes to a temporary file in the target's
// folder, is flushed to disk, and is renamed over the target. Until Commit()
// succeeds the target is untouched; an abandoned writer removes its temporary.
class AtomicFileWriter {
 public:
  // new_file_mode applies when the target does not exist yet; an existing
  // target keeps its permission bits.
  explicit AtomicFileWriter(std::string target_path, mode_t new_file_mode = 0600);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open();
  bool Write(std::string_view data);
  bool Commit();
  // Drops the temporary file; the target stays as it was.
  void Abandon();

  // errno of the first failure, 0 when none.
  int error() const { return error_; }
  const std::string& temp_path() const { return temp_path_; }
  const std::string& target_path() const { return target_path_; }

 private:
  bool Fail(int error);

  std::string target_path_;
  mode_t new_file_mode_;
  std::string temp_path_;
  UniqueFd fd_;
  int error_ = 0;
};

// One-call form of AtomicFileWriter. Returns false (and errno in *error) when
// the file could not be replaced; the old content is then still in place.
bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t new_file_mode = 0600,
                         int* error = nullptr);

// The folder part of a path, including its final '/'; "" when there is none.
std::string FolderOf(std::string_view path);

// The part after the last '/'.
std::string_view BaseName(std::string_view path);

}  // namespace selvane::platform
