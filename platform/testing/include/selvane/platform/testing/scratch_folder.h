#pragma once

#include <optional>
#include <string>

namespace selvane::platform::testing {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes away.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with `name`.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Sets (or, with nothing, removes) an environment variable and puts the old
// state back when it goes out of scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_value_;
};

// Whole content of a file; nothing when it cannot be read.
std::optional<std::string> ReadFileContent(const std::string& path);

}  // namespace selvane::platform::testing
