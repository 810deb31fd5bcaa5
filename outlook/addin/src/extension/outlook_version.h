// Which Outlook loaded us and whether Word is its e-mail editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvane::mailward {

inline constexpr std::string_view kOutlookAppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE";
inline constexpr std::string_view kOutlookProgramName = "outlook.exe";

// "major.minor" of the Outlook program named by App Paths (its "Path" value
// with the program name appended directly), at most five characters; nothing
// when any step fails.
std::optional<std::string> OutlookVersionText();

// 11, 10, 9 or 8 by the text's start; 0 for any other version.
int OutlookMajorVersion(std::string_view versionText);

// Reads Outlook's EditorPreference and updates the add-in-wide Word-editor
// and preference-read flags and `editorFormat`. Returns the new version-found
// value: the current one, or 0 when the options key could not be opened for
// a reason other than its absence.
int ReadEditorPreference(const std::optional<std::string>& versionText, int& editorFormat);

}  // namespace selvane::mailward
