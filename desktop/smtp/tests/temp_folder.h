#pragma once

#include <filesystem>
#include <string>

#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::smtp::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
 public:
  const std::filesystem::path& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  platform::testing::ScratchFolder folder_;
  std::filesystem::path path_{folder_.path()};
};

std::string ReadWholeFile(const std::filesystem::path& path);
std::string RandomBytes(std::size_t size, unsigned seed);

}  // namespace selvane::smtp::testing
