/*
 * Finds a Simple MAPI library, opens it with dlopen and resolves its twelve entry points into a
 * MapiEntryPoints table. DefaultMapiLibrary picks the path. SimpleMapiLibrary::Load binds the
 * functions and reports whether the library or an entry point was missing. Unload resets the
 * table, the error texts and the handle together.
 */
#include "selvane/platform/mapi_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/module_path.h"

namespace selvane::platform::mapi {
namespace {

constexpr const char* kLibraryName = "libmapi32.so";

template <typename Function>
bool LookUp(void* handle, const char* name, Function& out) {
  void* symbol = ::dlsym(handle, name);
  // The pointer is written even when the symbol is absent, so a failed lookup leaves the entry
  // null.
  out = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

}  // namespace

std::string DefaultMapiLibrary() {
  const char* configured = std::getenv("SELVANE_MAPI_LIBRARY");
  if (configured != nullptr && *configured != '\0') return configured;
  // Beside the program, else beside the library this code is linked into
  // (the add-in, loaded by a host that lives elsewhere).
  const auto own_module = ModulePathOfAddress(reinterpret_cast<const void*>(&DefaultMapiLibrary));
  for (const std::string& folder : {ProgramFolder(), own_module ? FolderOf(*own_module) : std::string()}) {
    if (folder.empty()) continue;
    // The library name is appended to the folder string as is. Empty folders, such as when the own
    // module's path is unknown, are skipped.
    const std::string candidate = folder + kLibraryName;
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  // A bare name leaves the choice to the dynamic loader's library search.
  return kLibraryName;
}

int SimpleMapiLibrary::Load(const std::string& library) {
  // Closing any earlier library first means a reload never keeps stale entry points or errors.
  Unload();
  // RTLD_LOCAL keeps the library's names (MAPIFreeBuffer among them) from
  // standing in for anyone else's.
  handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* message = ::dlerror();
    load_error_ = message != nullptr ? message : library;
    return kMapiLibraryMissing;
  }
  auto& e = entry_points_;
  // The && chain stops at the first missing name, so the entries after it stay null, as Unload
  // left them.
  const bool found = LookUp(handle_, kMapiEntryPointNames[0], e.MAPILogon) &&
                     LookUp(handle_, kMapiEntryPointNames[1], e.MAPILogoff) &&
                     LookUp(handle_, kMapiEntryPointNames[2], e.MAPISendMail) &&
                     LookUp(handle_, kMapiEntryPointNames[3], e.MAPISendDocuments) &&
                     LookUp(handle_, kMapiEntryPointNames[4], e.MAPIFindNext) &&
                     LookUp(handle_, kMapiEntryPointNames[5], e.MAPIReadMail) &&
                     LookUp(handle_, kMapiEntryPointNames[6], e.MAPISaveMail) &&
                     LookUp(handle_, kMapiEntryPointNames[7], e.MAPIDeleteMail) &&
                     LookUp(handle_, kMapiEntryPointNames[8], e.MAPIFreeBuffer) &&
                     LookUp(handle_, kMapiEntryPointNames[9], e.MAPIAddress) &&
                     LookUp(handle_, kMapiEntryPointNames[10], e.MAPIDetails) &&
                     LookUp(handle_, kMapiEntryPointNames[11], e.MAPIResolveName);
  if (found) return kMapiLoaded;
  // The chain does not say which lookup failed, so the names are tried again in the same order.
  // The handle stays open.
  for (const char* name : kMapiEntryPointNames) {
    if (::dlsym(handle_, name) == nullptr) {
      missing_entry_point_ = name;
      break;
    }
  }
  return kMapiEntryPointMissing;
}

void SimpleMapiLibrary::Unload() {
  // Entries are cleared before dlclose so that none points into an unloaded library.
  entry_points_ = MapiEntryPoints{};
  missing_entry_point_.clear();
  load_error_.clear();
  if (handle_ != nullptr) {
    ::dlclose(handle_);
    handle_ = nullptr;
  }
}

}  // namespace selvane::platform::mapi
