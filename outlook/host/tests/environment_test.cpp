/*
 * Checks the host's registry and environment helpers against a scratch registry. installOutlook
 * and the App Paths Path value decide which version installedOutlookVersion detects.
 * setEditorPreference and removeEditorPreference write and remove a DWORD under the given Office
 * version's mail options key. useSimpleMapiLibrary sets an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "selvane/outlook/host/environment.h"
#include "selvane/platform/registry.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::outlook::host {
namespace {

namespace reg = selvane::platform::registry;
using selvane::platform::testing::ScopedEnv;
using selvane::platform::testing::ScratchFolder;

class HostEnvironment : public ::testing::Test {
protected:
    ScratchFolder registry;
    ScratchFolder program;
    // Members are built in declaration order, so the registry folder exists before its path is
    // handed to SELVANE_REGISTRY_DIR.
    ScopedEnv registryDir{"SELVANE_REGISTRY_DIR", registry.path()};
};

TEST_F(HostEnvironment, InstalledVersionIsFoundThroughAppPaths) {
    EXPECT_EQ(installedOutlookVersion(), std::nullopt);
    ASSERT_TRUE(installOutlook(program.path(), "11.0.5608.0"));
    // Only the major and minor parts come back: "11.0.5608.0" is reported as "11.0".
    EXPECT_EQ(installedOutlookVersion(), "11.0");

    // The Path value ends with a slash, so that "outlook.exe" can be appended directly.
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::LocalMachine, kAppPathsKey, reg::Access::Read, key), 0);
    std::string path;
    ASSERT_EQ(key.ReadString("Path", path), 0);
    EXPECT_EQ(path, program.path() + "/");

    ASSERT_TRUE(setAppPathValue(program.path()));  // no trailing slash: not found
    EXPECT_EQ(installedOutlookVersion(), std::nullopt);
    // Installing again restores a Path that the lookup accepts, and the new version is reported.
    ASSERT_TRUE(installOutlook(program.path(), "12.0"));
    EXPECT_EQ(installedOutlookVersion(), "12.0");
    ASSERT_TRUE(removeAppPath());
    EXPECT_EQ(installedOutlookVersion(), std::nullopt);
}

TEST_F(HostEnvironment, EditorPreferenceIsWrittenPerOfficeVersion) {
    ASSERT_TRUE(setEditorPreference("9.0", 0x00020001));
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Software\\Microsoft\\Office\\9.0\\Outlook\\Options\\Mail",
                             reg::Access::Read, key),
              0);
    std::uint32_t value = 0;
    ASSERT_EQ(key.ReadDword("EditorPreference", value), 0);
    EXPECT_EQ(value, 0x00020001u);
    // Only the 9.0 key was written, so the 11.0 key does not exist.
    EXPECT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Outlook\\Options\\Mail",
                             reg::Access::Read, key),
              selvane::platform::ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(removeEditorPreference("9.0"));
    // Removing the value leaves the key itself in place: the key still opens, and only the read of
    // the value fails.
    ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Software\\Microsoft\\Office\\9.0\\Outlook\\Options\\Mail",
                             reg::Access::Read, key),
              0);
    EXPECT_EQ(key.ReadDword("EditorPreference", value), selvane::platform::ERROR_FILE_NOT_FOUND);
}

TEST_F(HostEnvironment, SimpleMapiGoesToTheGivenLibrary) {
    // Holds SELVANE_MAPI_LIBRARY unset for this scope, so the check below sees only what
    // useSimpleMapiLibrary writes.
    ScopedEnv restore{"SELVANE_MAPI_LIBRARY", std::nullopt};
    useSimpleMapiLibrary(SELVANE_MAPI_RECORDING_LIBRARY);
    EXPECT_STREQ(std::getenv("SELVANE_MAPI_LIBRARY"), SELVANE_MAPI_RECORDING_LIBRARY);
}

}  // namespace
}  // namespace selvane::outlook::host
