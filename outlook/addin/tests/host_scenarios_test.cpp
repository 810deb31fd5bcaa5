// libMailward.so loaded by the Outlook stand-in from the suite folder and
// driven as Outlook drives it: windows opening, menus, commands, sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_session.h"
#include "selvane/outlook/host/environment.h"
#include "selvane/outlook/host/host.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::mailward {
namespace {

namespace host = outlook::host;
using platform::testing::ScopedEnv;
using platform::testing::ScratchFolder;
using testing::AddinPopup;
using testing::CommandId;
using testing::MenuString;

// The error-104 text queued as the expected answer wherever the version cannot be determined.
constexpr const char* kError104 =
    "An Error occurred while loading Selvane. Selvane failed to determine Outlook version. Error 104";

// Stores one value under the add-in's defaults key. The tests call it before the window that
// should read it is opened.
void StoreDefault(const char* name, const char* value) { testing::StoreSetting(testing::kDefaultsKey, name, value); }

class ThroughTheHost : public ::testing::Test {
protected:
    ThroughTheHost() {
        // Outlook 11 is installed under the scratch folder, which the registry variable below
        // already points into.
        EXPECT_TRUE(host::installOutlook(folder.path(), "11.0.5608.0"));
        host::setEditorPreference("11.0", 0x00020000);  // Outlook's own editor
        std::string error;
        // The add-in library is loaded from the build's suite folder, and the reason for a failed
        // load is reported.
        loaded = outlook.loadExtension(std::string(SELVANE_SUITE_DIR) + "/libMailward.so", &error);
        EXPECT_TRUE(loaded) << error;
    }
    ~ThroughTheHost() override { EXPECT_EQ(ui->pending(), 0u); }

    ScratchFolder folder;
    // Members are built in declaration order, so the folder exists and the variables are set
    // before the constructor body runs.
    ScopedEnv registry{"SELVANE_REGISTRY_DIR", folder.File("registry")};
    // The loaded library keeps its process-wide state from test to test when
    // they share a process; a scope per test keeps its semaphores apart.
    ScopedEnv semaphores{"SELVANE_SEMAPHORE_SCOPE", testing::NextSemaphoreScope()};
    ui::ScopedHeadlessUi ui;
    // Declared last, so it is built after every variable is set and destroyed before any is
    // restored.
    host::OutlookHost outlook;
    bool loaded = false;
};

TEST_F(ThroughTheHost, MainWindowGetsItsMenuHelpItemsAndButtons) {
    host::Window& main = outlook.openMainWindow();
    ASSERT_TRUE(main.extensionInstalled());
    // The add-in claims seven command IDs in the main window.
    EXPECT_EQ(main.nextExtensionCommand(), host::kFirstExtensionCommand + 7);
    HMENU popup = AddinPopup(main);
    ASSERT_NE(popup, nullptr);
    // The empty strings are separators.
    const std::vector<std::string> expected{"",     "&Encrypt next email", "&Decrypt", "Send Contact &Information",
                                            "Send &Tobrin", "", "Default &Options"};
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(expected.size()));
    for (int i = 0; i < GetMenuItemCount(popup); ++i) EXPECT_EQ(MenuString(popup, i), expected[i]);

    // The help menu is the last top-level menu. The add-in inserts its help item after Outlook's
    // help contents and puts its About item at the end.
    HMENU help = GetSubMenu(main.menu(), GetMenuItemCount(main.menu()) - 1);
    EXPECT_EQ(GetMenuItemID(help, 0), EECMDID_HelpContents);
    EXPECT_EQ(MenuString(help, 1), "Selvane &Help");
    EXPECT_EQ(MenuString(help, GetMenuItemCount(help) - 1), "A&bout Selvane");

    // Four buttons of Outlook's, five of ours; Encrypt next is off without Word.
    ASSERT_EQ(ToolbarButtonCount(main.toolbar()), 9);
    const UINT encryptNext = CommandId(main, "&Encrypt next email");
    EXPECT_EQ(ToolbarGetState(main.toolbar(), static_cast<int>(encryptNext)) & TBSTATE_ENABLED, 0);
    // Menu state is set when the menu is initialised, so the grayed check comes after initMenu.
    outlook.initMenu(main);
    EXPECT_NE(GetMenuState(popup, encryptNext, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(outlook.helpText(main, encryptNext, EECQHT_STATUS), "Selvane: Encrypt next email");
}

TEST_F(ThroughTheHost, UnknownVersionKeepsTheAddinOutOfEveryWindow) {
    host::removeAppPath();
    // Both queued answers must be used, so opening the main window shows the error twice.
    ui->answer(ui::kAnswerOk, kError104).answer(ui::kAnswerOk, kError104);
    host::Window& main = outlook.openMainWindow();
    EXPECT_FALSE(main.extensionInstalled());
    EXPECT_EQ(AddinPopup(main), nullptr);
    // Repaired while Outlook runs: still out, the failed load holds the semaphore.
    ASSERT_TRUE(host::installOutlook(folder.path(), "11.0"));
    host::Window& compose = outlook.openCompose();
    EXPECT_FALSE(compose.extensionInstalled());
}

TEST_F(ThroughTheHost, EncryptByDefaultNeverLetsAMessageOutPlain) {
    StoreDefault("DefaultEncrypt", "TRUE");
    StoreDefault("ShowEncryptWarning", "FALSE");
    outlook.openMainWindow();
    host::Window& compose = outlook.openCompose();
    ASSERT_TRUE(compose.extensionInstalled());
    outlook.initMenu(compose);
    const UINT encrypt = CommandId(compose, "&Encrypt");
    // With DefaultEncrypt on, a new compose window starts with Encrypt checked.
    EXPECT_NE(GetMenuState(AddinPopup(compose), encrypt, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Encryption asked for and nobody to encrypt for: stopped, never sent plain.
    EXPECT_FALSE(outlook.send(compose).sent);

    host::Window& plain = outlook.openCompose();
    // S_OK means the add-in handled the command itself. Here that turns Encrypt off for this
    // window only.
    EXPECT_EQ(outlook.doCommand(plain, CommandId(plain, "&Encrypt")).extensionResult, S_OK);
    EXPECT_EQ(GetMenuState(AddinPopup(plain), encrypt, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_TRUE(outlook.send(plain).sent);
}

TEST_F(ThroughTheHost, ReplyWithWordHandsEncryptNextToTheReply) {
    host::setEditorPreference("11.0", 0x00020001);
    StoreDefault("DefaultEncrypt", "FALSE");
    StoreDefault("ShowWordWarning", "FALSE");
    host::Window& main = outlook.openMainWindow();
    auto message = outlook.mailbox().store.createMessage(*outlook.mailbox().store.folder(host::kInbox));
    outlook.select(main, {message});
    const UINT encryptNext = CommandId(main, "&Encrypt next email");
    EXPECT_EQ(outlook.doCommand(main, encryptNext).extensionResult, S_OK);
    // The toolbar button shows the toggle as checked.
    EXPECT_NE(ToolbarGetState(main.toolbar(), static_cast<int>(encryptNext)) & TBSTATE_CHECKED, 0);

    // The reply raises a dialog titled "Selvane", and OK is clicked in it.
    ui->inDialog("Selvane", [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    host::CommandResult reply = outlook.doCommand(main, EECMDID_ComposeReply);
    // S_FALSE leaves the reply to Outlook, which opens the window reported in opened.
    EXPECT_EQ(reply.extensionResult, S_FALSE);
    ASSERT_NE(reply.opened, nullptr);
    ASSERT_TRUE(reply.opened->extensionInstalled());
    outlook.initMenu(*reply.opened);
    HMENU popup = AddinPopup(*reply.opened);
    EXPECT_NE(GetMenuState(popup, CommandId(*reply.opened, "&Encrypt"), MF_BYCOMMAND) & MF_CHECKED, 0u);
    // The main window's toggle went back to DefaultEncrypt.
    EXPECT_EQ(ToolbarGetState(main.toolbar(), static_cast<int>(encryptNext)) & TBSTATE_CHECKED, 0);
}

TEST_F(ThroughTheHost, SwitchingToWordInToolsOptionsEnablesEncryptNext) {
    StoreDefault("DefaultEncrypt", "TRUE");
    host::Window& main = outlook.openMainWindow();
    const UINT encryptNext = CommandId(main, "&Encrypt next email");
    outlook.initMenu(main);
    EXPECT_EQ(ToolbarGetState(main.toolbar(), static_cast<int>(encryptNext)) & TBSTATE_ENABLED, 0);

    // The preference is switched to Word while the options sheet is open, and the main window
    // rereads it afterwards.
    outlook.openOptionsSheet([] { host::setEditorPreference("11.0", 0x00020001); });
    // Back in the main window: Word is the editor now, the toggle takes DefaultEncrypt.
    const int state = ToolbarGetState(main.toolbar(), static_cast<int>(encryptNext));
    EXPECT_NE(state & TBSTATE_ENABLED, 0);
    EXPECT_NE(state & TBSTATE_CHECKED, 0);
    EXPECT_NE(GetMenuState(AddinPopup(main), encryptNext, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

}  // namespace
}  // namespace selvane::mailward
