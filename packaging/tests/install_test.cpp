// Installs the build into a throw-away home and checks what the desktop sees:
// menu entries that point into the suite folder, the file types, and Selvane
// and Tobrin as their default handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace selvane::testing {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

class InstallTest : public ::testing::Test {
protected:
    TempDir temp;
    // No blank here: xdg-utils itself splits data folders at blanks.
    std::string home = temp / "home";
    std::string prefix = home + "/.local";

    // The desktop environment of the throw-away home, without any desktop
    // session that would make xdg-mime ask another tool.
    std::string environment() const {
        return "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION"
               " -u GNOME_DESKTOP_SESSION_ID -u XDG_DATA_DIRS -u XDG_CONFIG_DIRS HOME=" +
               ShellQuote(home) + " XDG_DATA_HOME=" + ShellQuote(home + "/.local/share") +
               " XDG_CONFIG_HOME=" + ShellQuote(home + "/.config") + " ";
    }

    CommandOutput install(const std::string& extraEnvironment, const std::string& installPrefix) const {
        return RunCommand(environment() + extraEnvironment + " " + ShellQuote(SELVANE_CMAKE_COMMAND) +
                   " --install " + ShellQuote(SELVANE_BINARY_DIR) + " --prefix " + ShellQuote(installPrefix));
    }
};

TEST_F(InstallTest, PerUserInstallRegistersTheFileTypesAndHandlers) {
    const CommandOutput installed = install("", prefix);
    ASSERT_EQ(installed.exitCode, 0) << installed.text;

    const std::string suite = prefix + "/lib/selvane";
    EXPECT_TRUE(Exists(suite + "/tobrin")) << installed.text;
    EXPECT_EQ(std::filesystem::read_symlink(prefix + "/bin/tobrin"), "../lib/selvane/tobrin");

    for (const std::string program : {"selvane", "tobrin"}) {
        SCOPED_TRACE(program);
        const std::string entry = prefix + "/share/applications/" + program + ".desktop";
        const std::string text = ReadFile(entry);
        EXPECT_THAT(text, ::testing::HasSubstr("Exec=\"" + suite + "/" + program + "\" %"));
        const CommandOutput valid = RunCommand("desktop-file-validate " + ShellQuote(entry));
        EXPECT_EQ(valid.exitCode, 0) << valid.text;
        EXPECT_TRUE(Exists(prefix + "/share/icons/hicolor/scalable/apps/" + program + ".svg"));
    }

    // update-mime-database compiled our globs into the user's database.
    const std::string globs = ReadFile(prefix + "/share/mime/globs2");
    EXPECT_THAT(globs, ::testing::HasSubstr(":application/x-selvane-document:*.qrn"));
    EXPECT_THAT(globs, ::testing::HasSubstr(":application/x-selvane-contact:*.qrnc"));
    EXPECT_THAT(globs, ::testing::HasSubstr(":application/x-selvane-address-book:*.qrna"));

    const std::pair<const char*, const char*> handlers[] = {
        {"application/x-selvane-document", "tobrin.desktop"},
        {"application/x-selvane-contact", "selvane.desktop"},
        {"application/x-selvane-address-book", "selvane.desktop"},
    };
    for (const auto& [type, desktopFile] : handlers) {
        const CommandOutput query = RunCommand(environment() + "xdg-mime query default " + type);
        EXPECT_EQ(query.exitCode, 0) << query.text;
        EXPECT_EQ(Trimmed(query.text), desktopFile) << type;
    }
}

TEST_F(InstallTest, StagedInstallLeavesRegistrationToThePackage) {
    const std::string stage = temp / "stage";
    // A blank in the prefix: the entries' Exec lines must quote it.
    const std::string root = stage + "/opt/Selvane Suite";
    const CommandOutput installed = install("DESTDIR=" + ShellQuote(stage), "/opt/Selvane Suite");
    ASSERT_EQ(installed.exitCode, 0) << installed.text;

    EXPECT_TRUE(Exists(root + "/share/mime/packages/selvane.xml"));
    const std::string entry = root + "/share/applications/tobrin.desktop";
    EXPECT_THAT(ReadFile(entry),
                ::testing::HasSubstr("Exec=\"/opt/Selvane Suite/lib/selvane/tobrin\" %F"));
    const CommandOutput valid = RunCommand("desktop-file-validate " + ShellQuote(entry));
    EXPECT_EQ(valid.exitCode, 0) << valid.text;
    EXPECT_FALSE(Exists(home + "/.config/mimeapps.list"));
    EXPECT_FALSE(Exists(root + "/share/mime/globs2"));
}

}  // namespace
}  // namespace selvane::testing
