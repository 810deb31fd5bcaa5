#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selvane::platform {

// A program's four-part file version (major.minor.build.revision).
struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;
};

// The version of the program file at `program_path`. Programs here carry it in
// a one-line text file beside them, named after the program with ".version"
// appended, holding "major.minor[.build[.revision]]" (each part 0-65535).
// Nothing when the program or its version file is missing or malformed.
std::optional<FileVersion> ReadFileVersion(const std::string& program_path);

// Parses the text of a version file (one trailing line break allowed).
std::optional<FileVersion> ParseFileVersion(std::string_view text);

}  // namespace selvane::platform
