// Menus, Help items and toolbar buttons per window, their states, and what
// the commands do to the window's options and to the next compose window.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_table.h"
#include "options/contact_info_dialog.h"
#include "options/default_options_dialog.h"
#include "options/encrypt_choices.h"
#include "options/warning_notices.h"
#include "extension/addin_state.h"
#include "fake_outlook.h"
#include "options/options_store.h"
#include "selvane/platform/registry.h"
#include "selvane/platform/shell.h"
#include "selvane/platform/testing/call_record.h"

namespace selvane::mailward {
namespace {

using testing::ExtensionPtr;
using testing::FakeCallback;
using testing::MenuChecked;
using testing::MenuGreyed;
using testing::MenuTexts;
using testing::NewExtension;

// Command ids are handed out from here in table order, so the first installed command gets 1000,
// the second 1001, and so on.
constexpr UINT kFirstId = 1000;
// The toolbar index offered for the add-in's first button; installing moves the standard entry's
// base past the buttons it takes.
constexpr UINT kButtonBase = 20;
// The fake UI matches the encrypt notice dialog by this title.
constexpr const char* kNotice = "Selvane";

// Each test starts with stored defaults whose Word warning is off, so no Word notice appears
// unscripted; at teardown every scripted dialog or answer must have been used.
class Commands : public ::testing::Test {
protected:
    Commands() {
        OptionsRecord defaults;
        // The warning is switched off both in the defaults record and in its own stored value.
        defaults.showWordWarning = 0;
        EXPECT_EQ(WriteDefaults(defaults), 1);
        WriteShowWordWarning(0);
    }
    // A scripted dialog or message box that never appeared leaves pending above zero and fails the
    // test.
    ~Commands() override { EXPECT_EQ(env.ui().pending(), 0u); }

    // An extension object installed in `context` with its commands.
    ExtensionPtr open(ULONG context, FakeCallback& window) {
        ExtensionPtr extension = NewExtension();
        EXPECT_EQ(extension->Install(&window, context, 0), S_OK);
        // The installation advances next; the value is discarded here because id() reads ids from
        // the command table instead.
        UINT next = kFirstId;
        EXPECT_EQ(window.installCommands(*extension, next, kButtonBase), S_OK);
        return extension;
    }
    // Reads the id the installation assigned, so tests do not depend on kFirstId arithmetic.
    UINT id(const ExtensionObject& extension, Command command) { return extension.state().commands.idOf(command); }
    int buttonState(FakeCallback& window, const ExtensionObject& extension, Command command) {
        // Reads the fake toolbar's state flags for the button carrying that command's id; tests
        // call it only after addButtons has placed the buttons.
        return ToolbarGetState(window.toolbar, static_cast<int>(id(extension, command)));
    }
    // Adds the add-in's buttons the way Outlook does: asking for each index.
    void addButtons(FakeCallback& window, ExtensionObject& extension, UINT count) {
        // count must match the window's buttons (5 for the main window, 4 for read or compose); a
        // later index is refused and fails the ASSERT.
        for (UINT index = kButtonBase; index < kButtonBase + count; ++index) {
            TBBUTTON button{};
            char tip[128];
            ASSERT_EQ(extension.QueryButtonInfo(EETBID_STANDARD, index, &button, tip, sizeof tip, 0), S_OK);
            ToolbarAddButtons(window.toolbar, 1, &button);
        }
    }
    // Writes both the defaults record and the separate ShowEncryptWarning value so the two agree,
    // with the Word warning kept off.
    void storeDefaults(int encrypt, int showEncryptWarning) {
        OptionsRecord defaults;
        defaults.encrypt = encrypt;
        defaults.showEncryptWarning = showEncryptWarning;
        defaults.showWordWarning = 0;
        ASSERT_EQ(WriteDefaults(defaults), 1);
        WriteShowEncryptWarning(showEncryptWarning);
    }

    // Declared before window, so the fake window is destroyed first and env outlives it; the
    // destructor body runs before either is destroyed.
    testing::OutlookEnvironment env;
    FakeCallback window;
};

TEST_F(Commands, MenuItemsAndIdsPerWindow) {
    struct Case {
        ULONG context;
        std::vector<std::string> popup;
        std::vector<Command> idOrder;
        UINT buttons;
    };
    // The viewer gets seven commands including DefaultOptions; send and read windows get six. In
    // every window Help and About take the last ids and sit in Outlook's Help menu, not in the
    // popup.
    const std::vector<Case> cases{
        {EECONTEXT_VIEWER,
         {"-", "&Encrypt next email", "&Decrypt", "Send Contact &Information", "Send &Tobrin", "-",
          "Default &Options"},
         {Command::EncryptNext, Command::Decrypt, Command::SendContact, Command::SendTobrin, Command::DefaultOptions,
          Command::Help, Command::About},
         5},
        {EECONTEXT_SENDNOTEMESSAGE,
         {"&Encrypt", "&Change Encrypt Options for this email", "-", "Send Contact &Information", "Send &Tobrin",
          "-"},
         {Command::Encrypt, Command::ChangeOptions, Command::SendContact, Command::SendTobrin, Command::Help,
          Command::About},
         4},
        {EECONTEXT_READNOTEMESSAGE,
         {"&Encrypt next email", "&Decrypt", "-", "Send Contact &Information", "Send &Tobrin", "-"},
         {Command::EncryptNext, Command::Decrypt, Command::SendContact, Command::SendTobrin, Command::Help,
          Command::About},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        FakeCallback outlook;
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(extension->Install(&outlook, c.context, 0), S_OK);
        UINT next = kFirstId;
        // The first entry is not the standard toolbar and must be left untouched; the second is
        // the standard toolbar, whose base starts at kButtonBase.
        TBENTRY entries[] = {{nullptr, 2, 0, 0}, {outlook.toolbar, EETBID_STANDARD, 0, kButtonBase}};
        ASSERT_EQ(extension->InstallCommands(&outlook, outlook.window, outlook.menuBar, &next, entries, 2, 0), S_OK);
        // With seven commands in the viewer, next ends at 1007; in the other windows it ends at
        // 1006.
        EXPECT_EQ(next, kFirstId + c.idOrder.size());
        for (std::size_t i = 0; i < c.idOrder.size(); ++i) {
            EXPECT_EQ(extension->state().commands.idOf(c.idOrder[i]), kFirstId + i);
        }
        // The popup stands before Tools in the menu bar.
        EXPECT_EQ(MenuTexts(outlook.menuBar), (std::vector<std::string>{"&File", "S&elvane", "&Tools", "&Help"}));
        // Submenu 1 is the add-in's popup, inserted at position 1.
        EXPECT_EQ(MenuTexts(GetSubMenu(outlook.menuBar, 1)), c.popup);
        // Each item goes after the matching Outlook entry, so Help lands at index 1 and About at
        // index 3.
        EXPECT_EQ(MenuTexts(outlook.helpMenu), (std::vector<std::string>{"Microsoft Outlook &Help", "Selvane &Help",
                                                                          "&About Microsoft Outlook",
                                                                          "A&bout Selvane"}));
        EXPECT_EQ(GetMenuItemID(outlook.helpMenu, 1), extension->state().commands.idOf(Command::Help));
        EXPECT_EQ(GetMenuItemID(outlook.helpMenu, 3), extension->state().commands.idOf(Command::About));
        // Buttons take consecutive indices; the base moves past them.
        EXPECT_EQ(entries[1].itbbBase, kButtonBase + c.buttons);
        EXPECT_EQ(entries[0].itbbBase, 0u);
        ASSERT_EQ(extension->state().commands.buttons.size(), c.buttons);
        // Each installed button's image must come from the bitmap resource the table lists at the
        // same position.
        const auto table = ToolbarButtons(KindOfContext(c.context));
        for (UINT i = 0; i < c.buttons; ++i) {
            const InstalledButton& button = extension->state().commands.buttons[i];
            EXPECT_EQ(button.index, kButtonBase + i);
            EXPECT_EQ(ToolbarImageResource(outlook.toolbar, button.image), table[i].bitmap);
        }
    }
}

// Session, post and property-sheet contexts install nothing: no ids are used, and the help, button
// and command queries all answer S_FALSE.
TEST_F(Commands, OtherContextsAndMissingMenusGetNoCommands) {
    for (ULONG context : {EECONTEXT_SESSION, EECONTEXT_SENDPOSTMESSAGE, EECONTEXT_READPOSTMESSAGE,
                          EECONTEXT_PROPERTYSHEETS}) {
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(extension->Install(&window, context, 0), S_OK);
        UINT next = kFirstId;
        EXPECT_EQ(window.installCommands(*extension, next), S_FALSE);
        EXPECT_EQ(next, kFirstId);
        char text[64];
        TBBUTTON button{};
        EXPECT_EQ(extension->QueryHelpText(kFirstId, EECQHT_STATUS, text, sizeof text), S_FALSE);
        EXPECT_EQ(extension->QueryButtonInfo(EETBID_STANDARD, kButtonBase, &button, text, sizeof text, 0), S_FALSE);
        EXPECT_EQ(extension->DoCommand(&window, EECMDID_ComposeNew), S_FALSE);
    }
    // When Outlook cannot find the position of Tools or of either Help anchor, installation gives
    // up and the menu bar keeps its three original menus with no popup added.
    for (ULONG missing : {EECMDID_Tools, EECMDID_HelpAbout, EECMDID_HelpContents}) {
        FakeCallback outlook;
        outlook.failMenuPosFor = missing;
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(extension->Install(&outlook, EECONTEXT_VIEWER, 0), S_OK);
        UINT next = kFirstId;
        EXPECT_EQ(outlook.installCommands(*extension, next), S_FALSE);
        EXPECT_EQ(GetMenuItemCount(outlook.menuBar), 3);
    }
}

// FakeCallback(false) has no standard toolbar, so the compose window still gets its six popup
// items but no buttons.
TEST_F(Commands, WithoutStandardToolbarOnlyTheMenu) {
    FakeCallback outlook(false);
    ExtensionPtr extension = open(EECONTEXT_SENDNOTEMESSAGE, outlook);
    EXPECT_TRUE(extension->state().commands.buttons.empty());
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(outlook.menuBar, 1)), 6);
    // InitMenu gives up without a toolbar.
    extension->InitMenu(&outlook);
    // Giving up leaves firstMenuInitialised at 0; with a toolbar it becomes 1.
    EXPECT_EQ(extension->state().firstMenuInitialised, 0);
}

// For every command the status-bar text and the tooltip text are the same.
TEST_F(Commands, HelpTexts) {
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    FakeCallback composeWindow;
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, composeWindow);
    const std::vector<std::tuple<ExtensionObject*, Command, std::string>> cases{
        {compose.get(), Command::Encrypt, "Selvane: Encrypt"},
        {compose.get(), Command::ChangeOptions, "Change Selvane Encrypt Options for this email"},
        {main.get(), Command::SendContact, "Send Contact Information"},
        {main.get(), Command::SendTobrin, "Send Tobrin"},
        {main.get(), Command::Decrypt, "Selvane: Decrypt"},
        {main.get(), Command::EncryptNext, "Selvane: Encrypt next email"},
        {main.get(), Command::DefaultOptions, "Selvane: Default Options"},
        {main.get(), Command::Help, "Selvane Help"},
        {main.get(), Command::About, "About Selvane"},
    };
    for (const auto& [extension, command, expected] : cases) {
        for (ULONG kind : {EECQHT_STATUS, EECQHT_TOOLTIP}) {
            char text[128] = {};
            ASSERT_EQ(extension->QueryHelpText(id(*extension, command), kind, text, sizeof text), S_OK);
            EXPECT_EQ(std::string(text), expected);
        }
    }
    // An 8-byte buffer holds seven characters and the terminator, so the Help text is cut to its
    // first seven characters and the call still returns S_OK.
    char shortBuffer[8];
    ASSERT_EQ(main->QueryHelpText(id(*main, Command::Help), EECQHT_STATUS, shortBuffer, sizeof shortBuffer), S_OK);
    EXPECT_EQ(std::string(shortBuffer), "Selvane");
    char text[16];
    // 999 is not an id this object handed out, so the query is refused.
    EXPECT_EQ(main->QueryHelpText(999, EECQHT_STATUS, text, sizeof text), S_FALSE);
}

// For each editor setting, the main window's five buttons are checked against the table; only
// EncryptNext shows text, and it is disabled without Word.
TEST_F(Commands, ButtonInfoWithAndWithoutWord) {
    for (bool word : {false, true}) {
        SCOPED_TRACE(word);
        env.useWordEditor(word);
        FakeCallback outlook;
        ExtensionPtr main = open(EECONTEXT_VIEWER, outlook);
        const auto table = ToolbarButtons(WindowKind::Main);
        for (UINT i = 0; i < table.size(); ++i) {
            TBBUTTON button{};
            char tip[128] = {};
            ASSERT_EQ(main->QueryButtonInfo(EETBID_STANDARD, kButtonBase + i, &button, tip, sizeof tip, 0), S_OK);
            EXPECT_EQ(button.idCommand, static_cast<int>(id(*main, table[i].command)));
            EXPECT_EQ(button.iBitmap, main->state().commands.buttons[i].image);
            EXPECT_EQ(std::string(tip), table[i].tooltip);
            const bool encryptNext = table[i].command == Command::EncryptNext;
            EXPECT_EQ(button.fsStyle, encryptNext ? BTNS_SHOWTEXT : TBSTYLE_BUTTON);
            // EncryptNext is enabled only with the Word editor; every other button is enabled in
            // both runs.
            EXPECT_EQ(button.fsState, (!encryptNext || word) ? TBSTATE_ENABLED : 0);
        }
        TBBUTTON button{};
        char tip[8];
        // Index kButtonBase + 5 is past the main window's five buttons, and toolbar id 2 is not
        // the standard toolbar, so both queries are refused.
        EXPECT_EQ(main->QueryButtonInfo(EETBID_STANDARD, kButtonBase + 5, &button, tip, sizeof tip, 0), S_FALSE);
        EXPECT_EQ(main->QueryButtonInfo(2, kButtonBase, &button, tip, sizeof tip, 0), S_FALSE);
    }
    FakeCallback composeWindow;
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, composeWindow);
    TBBUTTON button{};
    char tip[128];
    // The compose window's first button carries the encrypt tooltip, shows text and is enabled.
    ASSERT_EQ(compose->QueryButtonInfo(EETBID_STANDARD, kButtonBase, &button, tip, sizeof tip, 0), S_OK);
    EXPECT_EQ(std::string(tip), "Click here to encrypt current message before sending");
    EXPECT_EQ(button.fsStyle, BTNS_SHOWTEXT);
    EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
}

// Without Word the EncryptNext item is greyed and its button state is 0 whatever the toggle; with
// Word both the check mark and the button follow the toggle.
TEST_F(Commands, EncryptNextStatesFollowTheToggleOnlyWithWord) {
    struct Case {
        bool word;
        int toggle;
        bool itemChecked, itemGreyed;
        int buttonState;
    };
    // Rows: Word in use, toggle value, expected checked and greyed menu state, and expected button
    // flags.
    const std::vector<Case> cases{
        {true, 1, true, false, TBSTATE_ENABLED | TBSTATE_CHECKED},
        {true, 0, false, false, TBSTATE_ENABLED},
        {false, 1, false, true, 0},
        {false, 0, false, true, 0},
    };
    for (ULONG context : {EECONTEXT_VIEWER, EECONTEXT_READNOTEMESSAGE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << context << " word " << c.word << " toggle " << c.toggle);
            env.useWordEditor(c.word);
            FakeCallback outlook;
            ExtensionPtr extension = open(context, outlook);
            addButtons(outlook, *extension, context == EECONTEXT_VIEWER ? 5 : 4);
            (context == EECONTEXT_VIEWER ? extension->state().explorerEncryptNext
                                         : extension->state().readEncryptNext) = c.toggle;
            // InitMenu reads the toggle belonging to the window kind: explorerEncryptNext for the
            // viewer, readEncryptNext for a read window.
            extension->InitMenu(&outlook);
            HMENU popup = extension->state().commands.popup;
            const UINT encryptNext = id(*extension, Command::EncryptNext);
            // The check mark is asserted only when the item is enabled; for a greyed item it is
            // not checked.
            if (!c.itemGreyed) {
                EXPECT_EQ(MenuChecked(popup, encryptNext), c.itemChecked);
            }
            EXPECT_EQ(MenuGreyed(popup, encryptNext), c.itemGreyed);
            EXPECT_EQ(buttonState(outlook, *extension, Command::EncryptNext), c.buttonState);
            // Decrypt and SendTobrin stay available whether or not Word is in use.
            EXPECT_EQ(buttonState(outlook, *extension, Command::Decrypt), TBSTATE_ENABLED);
            EXPECT_FALSE(MenuGreyed(popup, id(*extension, Command::SendTobrin)));
            EXPECT_EQ(extension->state().firstMenuInitialised, 1);
        }
    }
}

// Each EncryptNext command flips the toggle between 1 and 0 and moves the check mark with it; an
// unknown id such as 4242 is not consumed and gives S_FALSE.
TEST_F(Commands, EncryptNextCommandFlipsTheWindowsToggle) {
    env.useWordEditor(true);
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    addButtons(window, *main, 5);
    const UINT encryptNext = id(*main, Command::EncryptNext);
    EXPECT_EQ(main->DoCommand(&window, encryptNext), S_OK);
    EXPECT_EQ(main->state().explorerEncryptNext, 1);
    EXPECT_TRUE(MenuChecked(main->state().commands.popup, encryptNext));
    EXPECT_EQ(main->DoCommand(&window, encryptNext), S_OK);
    EXPECT_EQ(main->state().explorerEncryptNext, 0);
    EXPECT_FALSE(MenuChecked(main->state().commands.popup, encryptNext));
    EXPECT_EQ(main->DoCommand(&window, 4242), S_FALSE);
}

// The Encrypt switch and the per-message options exclude each other: confirming the options turns
// the switch off, after which Encrypt only explains and cancelling the options resets them to the
// defaults.
TEST_F(Commands, EncryptSwitchAndPerMessageOptionsExcludeEachOther) {
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, window);
    addButtons(window, *compose, 4);
    const UINT encrypt = id(*compose, Command::Encrypt);
    const UINT change = id(*compose, Command::ChangeOptions);
    HMENU popup = compose->state().commands.popup;
    OptionsRecord& message = compose->state().message;

    // Encrypt on: the notice comes (ShowEncryptWarning is on); switched off in it.
    env.ui().inDialog(kNotice, [](ui::DialogDriver& d) {
        d.click(EncryptNoticeDialog::kAlwaysShow);
        d.click(ui::kIdOk);
    });
    // Clicking kAlwaysShow in the notice cleared that box; the effect shows below as
    // defaults.showEncryptWarning equal to 0.
    ASSERT_EQ(compose->DoCommand(&window, encrypt), S_OK);
    EXPECT_EQ(message.encrypt, 1);
    EXPECT_TRUE(MenuChecked(popup, encrypt));
    EXPECT_EQ(buttonState(window, *compose, Command::Encrypt), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(compose->state().defaults.showEncryptWarning, 0);

    // Per-message options confirmed: the switch goes off, the options item on.
    env.ui().inDialog("Selvane - Change encrypt options for this email",
                      [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    ASSERT_EQ(compose->DoCommand(&window, change), S_OK);
    EXPECT_EQ(message.encrypt, 0);
    EXPECT_EQ(message.optionsSet, 1);
    EXPECT_FALSE(MenuChecked(popup, encrypt));
    EXPECT_TRUE(MenuChecked(popup, change));
    EXPECT_EQ(buttonState(window, *compose, Command::ChangeOptions), TBSTATE_ENABLED | TBSTATE_CHECKED);

    // Encrypt now only explains; the switch stays off.
    env.ui().answer(ui::kAnswerOk, "You have already set the Encrypt Options for this Email.");
    // The information box scripted just above must appear; no dialog opens and encrypt stays 0.
    ASSERT_EQ(compose->DoCommand(&window, encrypt), S_OK);
    EXPECT_EQ(message.encrypt, 0);
    EXPECT_EQ(env.ui().messageBoxes().back().icon, ui::Icon::Information);

    // Cancelling the options afterwards returns to the defaults, unencrypted.
    message.days = "7";
    // Setting days to 7 beforehand shows that cancelling resets it to the default -1.
    env.ui().inDialog("Selvane - Change encrypt options for this email",
                      [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });
    ASSERT_EQ(compose->DoCommand(&window, change), S_OK);
    EXPECT_EQ(message.optionsSet, 0);
    EXPECT_EQ(message.encrypt, 0);
    EXPECT_EQ(message.days, "-1");
    EXPECT_FALSE(MenuChecked(popup, change));

    // Switching Encrypt off again shows nothing.
    ASSERT_EQ(compose->DoCommand(&window, encrypt), S_OK);
    // The press just above switched encrypt back on without a notice, because showEncryptWarning
    // was cleared earlier; this second press switches it off again.
    ASSERT_EQ(compose->DoCommand(&window, encrypt), S_OK);
    EXPECT_EQ(message.encrypt, 0);
}

// Without Word, each new-message command from the main window sets the pending marker to
// kComposeForNew and returns S_FALSE, so Outlook still opens the window.
TEST_F(Commands, NewMessageFromMainWindowWithoutWord) {
    // The notice appears only when encrypt and the warning are both on and the editor preference
    // is stored; a missing preference suppresses it.
    struct Case {
        int encrypt, warning;
        bool preferenceStored;
        bool notice;
    };
    // The notice needs the editor preference to have been read.
    const std::vector<Case> cases{
        {1, 1, true, true}, {1, 0, true, false}, {0, 1, true, false}, {1, 1, false, false}};
    for (const Case& c : cases) {
        // In each case dialogs are scripted and counted on this per-case environment, not on the
        // fixture's.
        testing::OutlookEnvironment fresh;
        if (c.preferenceStored) fresh.useWordEditor(false);
        storeDefaults(c.encrypt, c.warning);
        ExtensionPtr main = open(EECONTEXT_VIEWER, window);
        if (c.notice) fresh.ui().inDialog(kNotice, [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
        for (UINT command : {EECMDID_ComposeNew, EECMDID_ComposeNewMessage}) {
            Addin().pendingComposeMarker = 0;
            EXPECT_EQ(main->DoCommand(&window, command), S_FALSE);
            EXPECT_EQ(Addin().pendingComposeMarker, kComposeForNew);
            // When a notice is expected, only one dialog is scripted, so the second compose
            // command is not tried.
            if (c.notice) break;
        }
        EXPECT_EQ(fresh.ui().dialogsShown().size(), c.notice ? 1u : 0u);
        EXPECT_EQ(fresh.ui().pending(), 0u);
    }
}

// With Word, a reply from the main window hands its EncryptNext toggle to the next compose window
// through the add-in state, then resets the window's toggle to DefaultEncrypt, which is 0 here.
TEST_F(Commands, ReplyWithWordHandsTheToggleToTheNextComposeWindow) {
    env.useWordEditor(true);
    storeDefaults(0, 1);
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    main->state().explorerEncryptNext = 1;
    // The notice is expected although the stored encrypt is 0, because the toggle asks for
    // encryption and the warning is on.
    env.ui().inDialog(kNotice, [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    EXPECT_EQ(main->DoCommand(&window, EECMDID_ComposeReply), S_FALSE);
    EXPECT_EQ(Addin().pendingComposeMarker, kComposeForReply);
    EXPECT_EQ(Addin().encryptNextHandOver, 1);
    EXPECT_EQ(main->state().explorerEncryptNext, 0);  // DefaultEncrypt

    FakeCallback composeWindow;
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, composeWindow);
    // The compose window takes the pending marker and uses the handed-over toggle as its encrypt
    // setting.
    EXPECT_EQ(compose->state().composeMarker, kComposeForReply);
    EXPECT_EQ(compose->state().message.encrypt, 1);

    // From a read window with its toggle off: the next compose window starts plain.
    FakeCallback readWindow;
    ExtensionPtr read = open(EECONTEXT_READNOTEMESSAGE, readWindow);
    read->state().readEncryptNext = 0;
    // Forwarding from a read window whose toggle is off hands over 0, so the next compose window
    // starts unencrypted.
    EXPECT_EQ(read->DoCommand(&readWindow, EECMDID_ComposeForward), S_FALSE);
    EXPECT_EQ(Addin().encryptNextHandOver, 0);
    FakeCallback secondCompose;
    ExtensionPtr second = open(EECONTEXT_SENDNOTEMESSAGE, secondCompose);
    EXPECT_EQ(second->state().message.encrypt, 0);
    // A compose window does not watch reply commands.
    EXPECT_EQ(second->DoCommand(&secondCompose, EECMDID_ComposeReply), S_FALSE);
}

// SendTobrin from a compose window marks the pending compose as taken, so the next compose window
// still gets the stored default encrypt of 1.
TEST_F(Commands, SendTobrinLeavesNoPlainMarkWhenTheMailWentElsewhere) {
    storeDefaults(1, 0);
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, window);
    EXPECT_EQ(compose->state().message.encrypt, 1);
    EXPECT_EQ(compose->DoCommand(&window, id(*compose, Command::SendTobrin)), S_OK);
    // The marker is kComposeTaken, so no plain-compose mark is left for the next window.
    EXPECT_EQ(Addin().pendingComposeMarker, kComposeTaken);
    // The invitation went to the mail client, unaddressed.
    const auto mails = env.mailsSent();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Value("subject"), "Information regarding the exchange of Encrypted Emails / Files");
    EXPECT_EQ(mails[0].Value("recipient_count"), "0");
    // The mail client is another program: the next window the user opens is
    // not the invitation's and keeps the default.
    FakeCallback later;
    ExtensionPtr next = open(EECONTEXT_SENDNOTEMESSAGE, later);
    EXPECT_EQ(next->state().message.encrypt, 1);
}

// The first call shows the contact dialog, stores the typed details with show-again cleared and
// mails a contact file; the second call finds everything stored and sends without asking.
TEST_F(Commands, SendContactInformationAsksWhenDetailsAreMissing) {
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    env.ui().inDialog("Selvane - Send Contact Information", [](ui::DialogDriver& d) {
        d.type(ContactInfoDialog::kFirstName, "Ada");
        d.type(ContactInfoDialog::kLastName, "Lovelace");
        d.type(ContactInfoDialog::kEmail, "ada@example.org");
        d.click(ContactInfoDialog::kShowAgain);
        d.click(ui::kIdOk);
    });
    EXPECT_EQ(main->DoCommand(&window, id(*main, Command::SendContact)), S_OK);
    EXPECT_EQ(Addin().pendingComposeMarker, kComposeTaken);  // no window took it during the call
    OptionsRecord stored;
    ReadContactSettings(stored);
    EXPECT_EQ(stored.saveContact, 1);
    EXPECT_EQ(stored.showContactDialog, 0);
    EXPECT_EQ(stored.contactFirstName, "Ada");
    // No location was typed, yet Home reads back as the stored location.
    EXPECT_EQ(stored.contactLocation, "Home");

    // Everything known and not to be asked: no dialog, marker untouched.
    Addin().pendingComposeMarker = 0;
    EXPECT_EQ(main->DoCommand(&window, id(*main, Command::SendContact)), S_OK);
    EXPECT_EQ(Addin().pendingComposeMarker, 0);
    // Still only one dialog in total, so the second call asked nothing.
    EXPECT_EQ(env.ui().dialogsShown().size(), 1u);

    // Both times the details went out as a contact file.
    const auto mails = env.mailsSent();
    ASSERT_EQ(mails.size(), 2u);
    for (const auto& mail : mails) {
        EXPECT_EQ(mail.Value("subject"), "Ada Lovelace's Information");
        EXPECT_EQ(mail.Value("file_count"), "1");
        // The attachment name joins first name, last name and location, followed by Contact.qrnc.
        EXPECT_EQ(std::filesystem::path(mail.Value("file.path").value_or("")).filename(), "AdaLovelaceHomeContact.qrnc");
        // rfind with position 0 returns 0 only when the file content starts with the
        // comma-separated details.
        EXPECT_EQ(mail.Value("file.content").value_or("").rfind("Ada,Lovelace,ada@example.org,", 0), 0u);
    }
}

// Cancelling the dialog in a compose window sends no mail and leaves the pending marker at 0.
TEST_F(Commands, CancelledContactDialogSendsNothing) {
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, window);
    env.ui().inDialog("Selvane - Send Contact Information", [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });
    EXPECT_EQ(compose->DoCommand(&window, id(*compose, Command::SendContact)), S_OK);
    EXPECT_TRUE(env.mailsSent().empty());
    EXPECT_EQ(Addin().pendingComposeMarker, 0);
}

// With Word, saving defaults with encrypt on and 90 days stores them, copies days into the
// window's message options, and turns on the main window's EncryptNext toggle and check mark.
TEST_F(Commands, DefaultOptionsSavesAndUpdatesTheWindow) {
    env.useWordEditor(true);
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    addButtons(window, *main, 5);
    env.ui().inDialog("Selvane - Default Options", [](ui::DialogDriver& d) {
        d.click(DefaultOptionsDialog::kEncrypt);
        // The combo text "90 Days" is stored as the number string "90".
        d.choose(encrypt_choices::kDays, "90 Days");
        d.click(ui::kIdOk);
    });
    EXPECT_EQ(main->DoCommand(&window, id(*main, Command::DefaultOptions)), S_OK);
    OptionsRecord stored;
    ASSERT_EQ(ReadDefaults(stored), kDefaultsRead);
    EXPECT_EQ(stored.encrypt, 1);
    EXPECT_EQ(stored.days, "90");
    EXPECT_EQ(main->state().message.days, "90");
    EXPECT_EQ(main->state().explorerEncryptNext, 1);
    EXPECT_TRUE(MenuChecked(main->state().commands.popup, id(*main, Command::EncryptNext)));
}

TEST_F(Commands, DefaultOptionsThatCannotBeSavedWarn) {
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    env.ui().inDialog("Selvane - Default Options", [](ui::DialogDriver& d) {
        // The registry becomes unwritable while the dialog is open.
        ::setenv("SELVANE_REGISTRY_DIR", "/proc/version/registry", 1);
        d.click(ui::kIdOk);
    });
    // Because the registry cannot be written when OK is clicked, saving fails and a warning box
    // reports it.
    env.ui().answer(ui::kAnswerOk, "An error occurred while saving default options. Error 107");
    EXPECT_EQ(main->DoCommand(&window, id(*main, Command::DefaultOptions)), S_OK);
    EXPECT_EQ(env.ui().messageBoxes().back().icon, ui::Icon::Warning);
}

// Help opens the tutorial PDF in the suite folder through the shell opener; the overriding program
// writes each opening to the record file, and exactly one is expected.
TEST_F(Commands, HelpOpensTheTutorialBesideTheSdkLibrary) {
    const std::string record = env.folder().File("opener.record");
    platform::testing::ScopedEnv recordFile("SELVANE_RECORD_FILE", record);
    platform::shell::SetOpenerOverride(std::string(SELVANE_RECORDING_OPENER));
    ExtensionPtr read = open(EECONTEXT_READNOTEMESSAGE, window);
    EXPECT_EQ(read->DoCommand(&window, id(*read, Command::Help)), S_OK);
    // The override is cleared before the asserts, so a failing ASSERT cannot leave it set for
    // later tests.
    platform::shell::SetOpenerOverride(std::nullopt);
    const auto calls = platform::testing::ReadCallRecords(record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Value("arg"), std::string(SELVANE_SUITE_DIR) + "/SelvaneTutorial.pdf");
}

// Some control of the About dialog must show the version text, and clicking OK must end the
// dialog.
TEST_F(Commands, AboutShowsVersionAndCloses) {
    ExtensionPtr compose = open(EECONTEXT_SENDNOTEMESSAGE, window);
    env.ui().inDialog("Selvane - About Outlook Addin", [](ui::DialogDriver& d) {
        bool versionShown = false;
        for (const ui::ControlSpec& control : d.dialogTemplate().controls) {
            versionShown = versionShown || control.text.find("3.8.4.1") != std::string::npos;
        }
        EXPECT_TRUE(versionShown);
        d.click(ui::kIdOk);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(compose->DoCommand(&window, id(*compose, Command::About)), S_OK);
}

// Decrypt returns S_OK, leaves decrypting at 0 and shows no message box.
TEST_F(Commands, DecryptWithoutAMessageIsConsumedQuietly) {
    // The fake Outlook gives no message: nothing to decrypt, nothing shown.
    ExtensionPtr main = open(EECONTEXT_VIEWER, window);
    EXPECT_EQ(main->DoCommand(&window, id(*main, Command::Decrypt)), S_OK);
    EXPECT_EQ(Receiving().decrypting, 0);
    EXPECT_TRUE(env.ui().messageBoxes().empty());
}

// Exiting or closing the main window frees every cache; closing a read window frees only the
// cached decrypted body; closing a compose window frees nothing. Every case returns S_FALSE, so
// Outlook's own command still runs.
TEST_F(Commands, ClosingFreesTheDecryptionCaches) {
    struct Case {
        ULONG context;
        UINT command;
        bool allFreed;   // else only the decrypted body of the closing window
        bool bodyFreed;
    };
    const std::vector<Case> cases{
        {EECONTEXT_VIEWER, EECMDID_FileExit, true, true},
        {EECONTEXT_VIEWER, EECMDID_SystemClose, true, true},
        {EECONTEXT_READNOTEMESSAGE, EECMDID_SystemClose, false, true},
        {EECONTEXT_SENDNOTEMESSAGE, EECMDID_SystemClose, false, false},
    };
    for (const Case& c : cases) {
        FakeCallback caller;
        ExtensionPtr extension = open(c.context, caller);
        mailreceive::ReceiveState& receiving = Receiving();
        receiving.cachedDecryptedBody = "decrypted body";
        receiving.rememberedEntryId = std::vector<BYTE>{1, 2, 3};
        // All three caches are filled before the command, so each one can be seen freed or kept.
        receiving.addinPasswords.add("secret");
        EXPECT_EQ(extension->DoCommand(&caller, c.command), S_FALSE);
        EXPECT_EQ(receiving.cachedDecryptedBody.has_value(), !c.bodyFreed) << c.context << " " << c.command;
        EXPECT_EQ(receiving.rememberedEntryId.has_value(), !c.allFreed) << c.context << " " << c.command;
        EXPECT_EQ(receiving.addinPasswords.empty(), c.allFreed) << c.context << " " << c.command;
        // Empties the shared receive state, so the next case starts with no cached values.
        receiving.freeDecryptionCaches();
    }
}

}  // namespace
}  // namespace selvane::mailward
