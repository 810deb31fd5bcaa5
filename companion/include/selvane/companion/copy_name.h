// Names of the decrypted copies in the temporary folder: the document's name
// without its last extension, a counter in brackets, the recorded extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "selvane/platform/temp_files.h"

namespace selvane::companion {

// The document's file name without its folder, cut at its last ".".
std::string CopyStem(std::string_view documentPath);

// The container's recorded extension made safe to append to a file name: only
// the part after its last "/" is kept, and "." or ".." count as none.
std::string SafeExtension(std::string_view recorded);

// folder + "/" + stem + "[" + n in lower-case hexadecimal + "]" + extension.
std::string CopyCandidate(std::string_view folder, std::string_view stem, std::uint64_t n,
                          std::string_view extension);

// Claims the first free candidate for n = 1, 2, 3, ... by creating it
// exclusively with mode 0600, so no other process can slip a file or link in
// under that name. Nothing is returned (errno in *error) when a candidate
// cannot be created for another reason than that it exists.
std::optional<platform::ExclusiveFile> ClaimCopyPath(std::string_view folder,
                                                     std::string_view documentPath,
                                                     std::string_view recordedExtension,
                                                     int* error = nullptr);

}  // namespace selvane::companion
