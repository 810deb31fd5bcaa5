/*
 * Finds which Outlook is installed and how it edits mail, using the registry. OutlookVersionText
 * takes the folder from the App Paths "Path" value, reads the file version of outlook.exe there
 * and forms "major.minor". ReadEditorPreference opens the Options\Mail key named by that text,
 * falling back to older versions' keys. It then stores the Word-editor bit and the format bits
 * from EditorPreference in the add-in state.
 */
#include "extension/outlook_version.h"

#include <cstdint>
#include <vector>

#include "extension/addin_state.h"
#include "selvane/platform/file_version.h"
#include "selvane/platform/registry.h"

namespace selvane::mailward {

namespace reg = platform::registry;

namespace {

// Room for "%d.%d" and its terminator.
constexpr std::size_t kVersionTextBytes = 6;

std::optional<std::string> AppPathsFolder() {
    reg::Key key;
    if (reg::Key::Open(reg::Root::LocalMachine, kOutlookAppPathsKey, reg::Access::Read, key) !=
        platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::uint32_t size = 0;
    // The first query only learns the size. The buffer is one byte larger and zero-filled, so the
    // text is terminated even if the stored value is not.
    if (key.QueryValue("Path", nullptr, nullptr, &size) != platform::ERROR_SUCCESS) return std::nullopt;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (key.QueryValue("Path", nullptr, buffer.data(), &size) != platform::ERROR_SUCCESS) return std::nullopt;
    return std::string(buffer.data());
}

std::string OptionsMailKey(std::string_view version) {
    // Example: "11.0" gives "Software\Microsoft\Office\11.0\Outlook\Options\Mail". Text longer
    // than six characters is cut to six.
    return "Software\\Microsoft\\Office\\" + std::string(version.substr(0, 6)) + "\\Outlook\\Options\\Mail";
}

}  // namespace

std::optional<std::string> OutlookVersionText() {
    const std::optional<std::string> folder = AppPathsFolder();
    if (!folder) return std::nullopt;
    // The folder is expected to end with a separator; nothing is added.
    const std::optional<platform::FileVersion> version =
        platform::ReadFileVersion(*folder + std::string(kOutlookProgramName));
    if (!version) return std::nullopt;
    std::string text = std::to_string(version->major) + "." + std::to_string(version->minor);
    // Example: version 11.0 gives "11.0", which is kept whole. Major 11 with minor 5612 gives
    // "11.5612", which is cut to "11.56".
    if (text.size() > kVersionTextBytes - 1) text.resize(kVersionTextBytes - 1);
    return text;
}

int OutlookMajorVersion(std::string_view versionText) {
    if (versionText.starts_with("11.")) return 11;
    if (versionText.starts_with("10.")) return 10;
    if (versionText.starts_with("9.")) return 9;
    if (versionText.starts_with("8.")) return 8;
    // Example: "12.0" and "7.0" both give 0.
    return 0;
}

int ReadEditorPreference(const std::optional<std::string>& versionText, int& editorFormat) {
    AddinState& addin = Addin();
    const int found = addin.versionFound;
    reg::Key key;
    long error = platform::ERROR_FILE_NOT_FOUND;
    // Without version text, the error stays ERROR_FILE_NOT_FOUND, so the loop below tries the
    // older keys.
    if (versionText) error = reg::Key::Open(reg::Root::CurrentUser, OptionsMailKey(*versionText), reg::Access::Read, key);
    // Older Outlooks keep their options under their own version.
    for (std::string_view older : {"10.0", "9.0", "8.0"}) {
        // A key is tried only while the previous attempt reported the key absent. Success or any
        // other error stops the search.
        if (error != platform::ERROR_FILE_NOT_FOUND) break;
        error = reg::Key::Open(reg::Root::CurrentUser, OptionsMailKey(older), reg::Access::Read, key);
    }
    if (error == platform::ERROR_FILE_NOT_FOUND) {
        addin.preferenceRead = 0;
        return found;
    }
    // Any other open error returns 0 as version-found and leaves preferenceRead as it was.
    if (error != platform::ERROR_SUCCESS) return 0;
    std::uint32_t preference = 0;
    if (key.ReadDword("EditorPreference", preference) != platform::ERROR_SUCCESS) {
        addin.preferenceRead = 0;
        return found;
    }
    // Bit 0 is the Word editor and bits 16-17 are the format. Example: 0x00020001 gives wordEditor
    // 1 and editorFormat 2.
    addin.wordEditor = static_cast<int>(preference & 1u);
    editorFormat = static_cast<int>((preference >> 16) & 3u);
    addin.preferenceRead = 1;
    return found;
}

}  // namespace selvane::mailward
