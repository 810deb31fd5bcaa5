#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvane::platform {

// Full path of the shared object loaded in this process whose file name is
// `file_name` (such as "libSelvane_API.so"); nothing when no loaded object has
// that name. A loaded symlink name (libfoo.so -> libfoo.so.1) matches too.
std::optional<std::string> LoadedModulePath(std::string_view file_name);

// Full path of the object (program or shared library) that holds `address`;
// lets a library find its own folder.
std::optional<std::string> ModulePathOfAddress(const void* address);

// This program's own file (/proc/self/exe); empty when it cannot be read.
std::string ProgramPath();

// This program's folder, ending in '/'; empty when unknown.
std::string ProgramFolder();

}  // namespace selvane::platform
