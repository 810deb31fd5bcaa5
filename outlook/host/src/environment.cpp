/*
 * Sets up, reads back and removes the registry values and files that make this machine look like
 * it has an installed Outlook. These are the Path value under kAppPathsKey, an empty outlook.exe
 * with a version file beside it, and the EditorPreference DWORD under a per-Office-version mail
 * options key. It also sets an environment variable that names the Simple MAPI library. Each
 * setter returns false at the first registry or file step that fails. Each remover returns true
 * when its key does not exist, so removing twice still succeeds.
 */
#include "selvane/outlook/host/environment.h"

#include <cstdio>
#include <cstdlib>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/file_version.h"
#include "selvane/platform/registry.h"

namespace selvane::outlook::host {

namespace reg = selvane::platform::registry;
using selvane::platform::ERROR_SUCCESS;

namespace {

// The Office version string is placed between "Office" and "Outlook" in the path under the current
// user's hive.
std::string mailOptionsKey(std::string_view officeVersion) {
    return "Software\\Microsoft\\Office\\" + std::string(officeVersion) + "\\Outlook\\Options\\Mail";
}

}  // namespace

bool setAppPathValue(std::string_view path) {
    reg::Key key;
    if (reg::Key::Create(reg::Root::LocalMachine, kAppPathsKey, key) != ERROR_SUCCESS) return false;
    return key.WriteString("Path", path) == ERROR_SUCCESS;
}

bool removeAppPath() {
    reg::Key key;
    // A missing key means there is nothing to remove, so this counts as success. Deleting a
    // missing value inside an existing key is left to DeleteValue's result.
    if (reg::Key::Open(reg::Root::LocalMachine, kAppPathsKey, reg::Access::ReadWrite, key) != ERROR_SUCCESS) return true;
    return key.DeleteValue("Path") == ERROR_SUCCESS;
}

bool installOutlook(const std::string& folder, std::string_view version) {
    const std::string program = folder + "/outlook.exe";
    // The file is written empty. Its version text goes into a separate ".version" file on the next
    // line.
    if (!selvane::platform::WriteFileAtomically(program, "", 0644)) return false;
    if (!selvane::platform::WriteFileAtomically(program + ".version", std::string(version) + "\n", 0644)) return false;
    // The folder is stored with a trailing slash because installedOutlookVersion appends
    // "outlook.exe" directly to the stored Path.
    return setAppPathValue(folder + "/");
}

bool setEditorPreference(std::string_view officeVersion, std::uint32_t value) {
    reg::Key key;
    if (reg::Key::Create(reg::Root::CurrentUser, mailOptionsKey(officeVersion), key) != ERROR_SUCCESS) return false;
    return key.WriteDword("EditorPreference", value) == ERROR_SUCCESS;
}

bool removeEditorPreference(std::string_view officeVersion) {
    reg::Key key;
    if (reg::Key::Open(reg::Root::CurrentUser, mailOptionsKey(officeVersion), reg::Access::ReadWrite, key) !=
        ERROR_SUCCESS) {
        return true;
    }
    return key.DeleteValue("EditorPreference") == ERROR_SUCCESS;
}

std::optional<std::string> installedOutlookVersion() {
    reg::Key key;
    if (reg::Key::Open(reg::Root::LocalMachine, kAppPathsKey, reg::Access::Read, key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string folder;
    if (key.ReadString("Path", folder) != ERROR_SUCCESS) return std::nullopt;
    // The answer comes from the file's version data, not from the ".version" file. For example,
    // major 3 and minor 7 give "3.7".
    const auto version = selvane::platform::ReadFileVersion(folder + "outlook.exe");
    if (!version) return std::nullopt;
    return std::to_string(version->major) + "." + std::to_string(version->minor);
}

// The last argument 1 makes setenv overwrite any value already set.
void useSimpleMapiLibrary(const std::string& path) { ::setenv("SELVANE_MAPI_LIBRARY", path.c_str(), 1); }

}  // namespace selvane::outlook::host
