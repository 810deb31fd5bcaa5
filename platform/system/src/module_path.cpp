/*
 * Finds the files behind loaded code. LoadedModulePath walks the dynamic loader's list of loaded
 * objects for a matching file name, and ModulePathOfAddress asks the loader which object contains
 * an address. Paths are made canonical with realpath when possible. The main program is not listed
 * under a usable name, so it is answered with the /proc/self/exe path from ProgramPath.
 */
#include "selvane/platform/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "selvane/platform/atomic_file.h"

namespace selvane::platform {
namespace {

std::string Canonical(const char* path) {
  // realpath with a null buffer allocates its result, which free releases; if realpath fails, the
  // input path is returned unchanged.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string(path);
}

struct ModuleSearch {
  std::string_view wanted;
  std::optional<std::string> found;
};

// Returning nonzero stops dl_iterate_phdr, so the first match stays in search->found.
int VisitModule(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
  const std::string_view name = info->dlpi_name;
  // The name as listed is tried first, so a library loaded under a linked name such as "libc.so.6"
  // matches even when its real file is named differently; the canonical name then covers the
  // reverse case.
  if (BaseName(name) == search->wanted) {
    search->found = Canonical(info->dlpi_name);
    return 1;
  }
  const std::string canonical = Canonical(info->dlpi_name);
  if (BaseName(canonical) == search->wanted) {
    search->found = canonical;
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<std::string> LoadedModulePath(std::string_view file_name) {
  if (file_name.empty()) return std::nullopt;
  ModuleSearch search{file_name, std::nullopt};
  ::dl_iterate_phdr(&VisitModule, &search);
  if (!search.found) {
    // The main program has no name in the list; answer for it by its path.
    const std::string program = ProgramPath();
    if (!program.empty() && BaseName(program) == file_name) search.found = program;
  }
  return search.found;
}

std::optional<std::string> ModulePathOfAddress(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
    return std::nullopt;
  }
  // The main program may be reported by its argv[0]; /proc gives the real file.
  const std::string program = ProgramPath();
  const std::string path = Canonical(info.dli_fname);
  // A canonical path without '/' means realpath failed on a bare name, which is how the main
  // program can be reported.
  if (!program.empty() && BaseName(path) == BaseName(program) && path.find('/') == std::string::npos) {
    return program;
  }
  return path;
}

std::string ProgramPath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating NUL, so the returned length bounds the string; failure gives an
  // empty path.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

// FolderOf keeps the trailing slash.
std::string ProgramFolder() { return FolderOf(ProgramPath()); }

}  // namespace selvane::platform
