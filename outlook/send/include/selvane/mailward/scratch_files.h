// Private scratch folders for message content and the uniquely named files
// in them, shared by the sending and the receiving side of the add-in.
// Content only ever lands in files created exclusively with mode 0600 inside
// a folder of mode 0700.
#pragma once

#include <optional>
#include <string>

#include "selvane/platform/unique_fd.h"

namespace selvane::mailsend {

// Creates the temporary folder + "/QRN" + the first free counter in lower-case
// hexadecimal from 1, mode 0700; empty when none could be made.
std::string CreateScratchFolder();

// Removes the folder with whatever is left in it (a second attempt when the
// first fails); true when it is gone.
bool RemoveScratchFolder(const std::string& folder);

// The base without bracketed parts after its first character ("a[1]" -> "a").
std::string StripBrackets(std::string base);

// A new file in `folder`, created exclusively with mode 0600, named base + ext,
// else base + "[1]" + ext, base + "[2]" + ext, ... (counter in hexadecimal;
// bracketed parts of the base removed first).
struct UniqueFile {
    std::string name;
    std::string path;
    platform::UniqueFd fd;  // open for writing
};
std::optional<UniqueFile> CreateUniqueFile(const std::string& folder, const std::string& base,
                                           const std::string& extension);

}  // namespace selvane::mailsend
