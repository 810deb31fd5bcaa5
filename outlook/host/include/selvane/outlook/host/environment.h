// What the add-in reads about the Outlook installation: the App Paths entry
// of OUTLOOK.EXE, the program's version, and Outlook's editor preference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selvane::outlook::host {

// Puts an "outlook.exe" into `folder` whose version (our layer's version
// lookup: the text file "outlook.exe.version" beside it) is `version`, such
// as "11.0.5608.0", and points the "Path" value of kAppPathsKey under
// HKEY_LOCAL_MACHINE at the folder with a trailing "/". Files are written
// atomically.
bool installOutlook(const std::string& folder, std::string_view version);
// Writes the "Path" value as given (for a value without the trailing "/").
bool setAppPathValue(std::string_view path);
bool removeAppPath();

// HKEY_CURRENT_USER "Software\Microsoft\Office\<officeVersion>\Outlook\Options\Mail"
// value "EditorPreference" (REG_DWORD); officeVersion such as "11.0".
bool setEditorPreference(std::string_view officeVersion, std::uint32_t value);
bool removeEditorPreference(std::string_view officeVersion);

// "major.minor" of the installed program as the add-in would find it, or
// nothing when the entry, the program or its version is missing.
std::optional<std::string> installedOutlookVersion();

// Makes Simple MAPI calls of this process go to the library at `path` (the
// recording double in tests).
void useSimpleMapiLibrary(const std::string& path);

inline constexpr const char* kAppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE";

}  // namespace selvane::outlook::host
