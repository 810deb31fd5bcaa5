// Where the library lives: the folder of the loaded libSelvane_API.so, or of
// the running program when the library was loaded under another name.
#pragma once

#include <filesystem>
#include <string>

namespace selvane::sdk {

inline constexpr const char* kLibraryFileName = "libSelvane_API.so";
inline constexpr const char* kDefaultAddressBookName = "AddressBook.QRNA";

// The folder with a trailing "/" (empty only if even the program's path is unknown).
std::string libraryFolder();

// `path` as is when absolute; otherwise taken from the library's folder.
std::filesystem::path resolveAgainstLibraryFolder(const char* path);

}  // namespace selvane::sdk
