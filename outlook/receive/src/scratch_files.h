// The decryption's private scratch folder and the files in it. Decrypted
// content only ever lands in files created exclusively with mode 0600 inside
// a folder of mode 0700.
#pragma once

#include <optional>
#include <string>

#include "selvane/mailward/scratch_files.h"

namespace selvane::mailreceive {

// Creates the temporary folder + "/QRN" + the first free counter in lower-case
// hexadecimal, mode 0700; empty when none could be made.
std::string CreateWorkingFolder();
// Removes the folder with whatever is left in it (a second attempt when the
// first fails); true when it is gone.
bool RemoveWorkingFolder(const std::string& folder);

// The last component of a name from a message: no folders, neither "/" nor
// "\" parts, never "." or ".."; "attachment" when nothing is left.
std::string BaseName(const std::string& name);

// A new empty file in `folder` named base + extension, else base + "[1]" +
// extension, ... (counter in hexadecimal; bracketed parts of the base after
// its first character removed first). Created exclusively, mode 0600.
using ReservedFile = mailsend::UniqueFile;
std::optional<ReservedFile> ReserveUniqueFile(const std::string& folder, const std::string& base,
                                              const std::string& extension);

// Deletes a file, a second attempt when the first fails.
void DeleteFile(const std::string& path);

}  // namespace selvane::mailreceive
