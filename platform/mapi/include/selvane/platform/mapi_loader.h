#pragma once

#include <array>
#include <string>

#include "selvane/platform/simple_mapi.h"

namespace selvane::platform::mapi {

// Results of SimpleMapiLibrary::Load.
inline constexpr int kMapiLoaded = 0;
inline constexpr int kMapiLibraryMissing = 2;
inline constexpr int kMapiEntryPointMissing = 4;

// The twelve entry points, in the order they are looked up.
inline constexpr std::array<const char*, 12> kMapiEntryPointNames = {
    "MAPILogon",   "MAPILogoff",     "MAPISendMail", "MAPISendDocuments", "MAPIFindNext", "MAPIReadMail",
    "MAPISaveMail", "MAPIDeleteMail", "MAPIFreeBuffer", "MAPIAddress",    "MAPIDetails",  "MAPIResolveName"};

struct MapiEntryPoints {
  LPMAPILOGON MAPILogon = nullptr;
  LPMAPILOGOFF MAPILogoff = nullptr;
  LPMAPISENDMAIL MAPISendMail = nullptr;
  LPMAPISENDDOCUMENTS MAPISendDocuments = nullptr;
  LPMAPIFINDNEXT MAPIFindNext = nullptr;
  LPMAPIREADMAIL MAPIReadMail = nullptr;
  LPMAPISAVEMAIL MAPISaveMail = nullptr;
  LPMAPIDELETEMAIL MAPIDeleteMail = nullptr;
  LPMAPIFREEBUFFER MAPIFreeBuffer = nullptr;
  LPMAPIADDRESS MAPIAddress = nullptr;
  LPMAPIDETAILS MAPIDetails = nullptr;
  LPMAPIRESOLVENAME MAPIResolveName = nullptr;
};

// The library that stands for "MAPI32.DLL": SELVANE_MAPI_LIBRARY when set (a
// path, or a name for the loader's search), else libmapi32.so in this
// program's folder, else in the folder of the shared library that holds this
// code (the add-in), else "libmapi32.so" from the usual library search.
std::string DefaultMapiLibrary();

// A Simple MAPI library loaded at run time and its entry points.
class SimpleMapiLibrary {
 public:
  SimpleMapiLibrary() = default;
  ~SimpleMapiLibrary() { Unload(); }
  SimpleMapiLibrary(const SimpleMapiLibrary&) = delete;
  SimpleMapiLibrary& operator=(const SimpleMapiLibrary&) = delete;

  // Loads the library and looks the entry points up in order: kMapiLoaded when
  // all are found; kMapiLibraryMissing when the library cannot be loaded;
  // kMapiEntryPointMissing at the first missing entry point (the look-ups
  // stop there and the library stays loaded). Loading again unloads first.
  int Load(const std::string& library = DefaultMapiLibrary());
  // Clears every entry point and frees the library when it was loaded.
  void Unload();

  // True while the library is loaded, even when an entry point was missing.
  bool IsLoaded() const { return handle_ != nullptr; }
  const MapiEntryPoints& entry_points() const { return entry_points_; }
  // The name of the entry point that stopped Load, or "".
  const std::string& missing_entry_point() const { return missing_entry_point_; }
  // The loader's message for a library that could not be loaded, or "".
  const std::string& load_error() const { return load_error_; }

 private:
  void* handle_ = nullptr;
  MapiEntryPoints entry_points_;
  std::string missing_entry_point_;
  std::string load_error_;
};

}  // namespace selvane::platform::mapi
