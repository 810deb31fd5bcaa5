#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "selvane/platform/unique_fd.h"

namespace selvane::platform {

// The folder for temporary files: TMP, else TMPDIR, else /tmp (unset and empty
// variables are skipped). No trailing slash is added or removed.
std::string TemporaryFolder();

// Joins a folder and a file name with exactly one '/' between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// A file this process created and nobody else had before.
struct ExclusiveFile {
  UniqueFd fd;
  std::string path;
};

// Creates `path` only if nothing exists there yet, with mode 0600, so no other
// user can read what we put in it and no planted file or link is reused.
// Returns nothing and sets *error (errno) on failure; EEXIST when taken.
std::optional<ExclusiveFile> CreateExclusiveFile(const std::string& path, int* error = nullptr);

// Creates a new file named prefix + random characters + suffix in `folder`,
// exclusively and with mode 0600. Used for decrypted copies, scratch files and
// the temporary half of atomic replacements.
std::optional<ExclusiveFile> CreateUniqueTempFile(std::string_view folder, std::string_view prefix,
                                                  std::string_view suffix, int* error = nullptr);

// Sixteen lower-case hexadecimal characters from the system's random source.
std::string RandomHexName();

}  // namespace selvane::platform
