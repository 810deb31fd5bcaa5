/*
 * Drives OutlookHost with the fake extension loaded and checks both sides of each call. The host's
 * log of the calls it made comes through eventNames and events, and the fake's log of the calls it
 * received comes through fake.log. The logs show each window opening a fresh extension object
 * under its own context number: 1 for the session, 2 for the main window, 6 for compose, 7 for
 * read, 3 and 4 for the viewers and 12 for the options sheet. Tests steer the extension with
 * fake.set and make host steps and callbacks fail through host.failures. The fixture's fake clears
 * the library's state around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_extension.h"
#include "selvane/mapi/allocator.h"
#include "selvane/outlook/host/host.h"

namespace selvane::outlook::host {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class HostDriving : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test before any window opens, since every test needs the library's exports and
        // the extension loaded in the host.
        ASSERT_TRUE(fake.loaded());
        std::string error;
        ASSERT_TRUE(host.loadExtension(testing::FakeExtension::path(), &error)) << error;
    }
    // The host's event log without the entry point and Install lines of the
    // contexts opened before, from the given event on.
    std::vector<std::string> eventsSince(std::size_t first) const {
        // first is an index into the host's events, taken as events().size() before the step under
        // test.
        const auto all = host.eventNames();
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }
    // Creates a message in the host's own Inbox with the given subject, for the read and selection
    // tests.
    std::shared_ptr<MessageData> inboxMessage(const std::string& subject) {
        auto message = host.mailbox().store.createMessage(*host.mailbox().store.folder(kInbox));
        message->props.setString(PR_SUBJECT, subject);
        return message;
    }

    // fake is declared before host, so it is built first and destroyed last, clearing the
    // library's state after the host is gone.
    testing::FakeExtension fake;
    OutlookHost host;
};

// The buffer starts zeroed, so a missing item reads as empty text.
std::string menuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST_F(HostDriving, MainWindowInstallsCommandsMenusAndButtons) {
    Window& main = host.openMainWindow();
    // The session context 1 installs but gets no commands. Only the main window's context 2
    // installs commands, and it is asked about button 4, the index after the host's four buttons.
    EXPECT_THAT(host.eventNames(),
                ElementsAre("1:ExchEntryPoint", "1:Install", "2:ExchEntryPoint", "2:Install", "2:InstallCommands",
                            "2:QueryButtonInfo 1 4"));
    ASSERT_TRUE(main.extensionInstalled());
    // The extension took two ids, one for its command and one for its help item.
    EXPECT_EQ(main.nextExtensionCommand(), kFirstExtensionCommand + 2);

    // The popup went into the menu bar before Tools, the help item after Help Contents.
    HMENU bar = main.menu();
    EXPECT_EQ(menuText(bar, 2), "F&ake");
    EXPECT_EQ(menuText(bar, 3), "&Tools");
    HMENU help = GetSubMenu(bar, 4);
    EXPECT_EQ(GetMenuItemID(help, 0), EECMDID_HelpContents);
    EXPECT_EQ(GetMenuItemID(help, 1), kFirstExtensionCommand + 1);

    // The button the extension described was added after the host's four, with its bitmap.
    ASSERT_EQ(ToolbarButtonCount(main.toolbar()), 5);
    TBBUTTON button{};
    ASSERT_TRUE(ToolbarGetButton(main.toolbar(), 4, &button));
    EXPECT_EQ(button.idCommand, static_cast<int>(kFirstExtensionCommand));
    // 4242 is the resource the fake passed to ToolbarAddBitmap.
    EXPECT_EQ(ToolbarImageResource(main.toolbar(), button.iBitmap), 4242u);
    char text[32];
    ToolbarGetButtonText(main.toolbar(), 4, text, sizeof text);
    EXPECT_STREQ(text, "Fake button");
    EXPECT_EQ(host.helpText(main, kFirstExtensionCommand, EECQHT_TOOLTIP), "Fake help text");
    // Command 1 is not the extension's, so the host gets no text.
    EXPECT_EQ(host.helpText(main, 1, EECQHT_STATUS), "");
}

TEST_F(HostDriving, InitMenuChangesTheHostsOwnMenuAndToolbar) {
    Window& main = host.openMainWindow();
    host.initMenu(main);
    // The fake toggles on each InitMenu, so the first call checks the command and the second
    // clears it.
    EXPECT_EQ(GetMenuState(main.menu(), kFirstExtensionCommand, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(ToolbarGetState(main.toolbar(), kFirstExtensionCommand) & TBSTATE_CHECKED, TBSTATE_CHECKED);
    host.initMenu(main);
    EXPECT_EQ(GetMenuState(main.menu(), kFirstExtensionCommand, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(HostDriving, ComposeAndSendRunTheEventsInOrder) {
    host.openMainWindow();
    Window& compose = host.openCompose();
    auto message = compose.message();
    message->props.setString(PR_SUBJECT, "Quarterly");
    message->addRecipient(MAPI_TO, "Ann", "ann@example.com");
    // Events from opening the windows come before this point and are left out of the check.
    const std::size_t start = host.events().size();
    const SendResult result = host.send(compose);
    EXPECT_TRUE(result.sent);
    // Check names, submit and write run in this order, and the extension is released once the
    // window closes.
    EXPECT_THAT(eventsSince(start),
                ElementsAre("6:OnCheckNames", "6:OnCheckNamesComplete", "6:OnSubmit", "6:OnWrite",
                            "6:OnWriteComplete", "6:OnSubmitComplete", "6:Release"));
    // In a send that succeeded, the Complete events carried flags 0.
    EXPECT_THAT(fake.log(), IsSupersetOf({"6:OnCheckNamesComplete 0", "6:OnWriteComplete 0", "6:OnSubmitComplete 0",
                                          "6:Destroyed"}));
    EXPECT_FALSE(compose.isOpen());
    ASSERT_EQ(host.mailbox().store.folder(kSentItems)->messages.size(), 1u);
    EXPECT_EQ(host.mailbox().store.folder(kSentItems)->messages.front(), message);
    // Submitting sets MSGFLAG_SUBMIT and clears MSGFLAG_UNSENT.
    EXPECT_EQ(message->messageFlags() & (MSGFLAG_SUBMIT | MSGFLAG_UNSENT), MSGFLAG_SUBMIT);
    EXPECT_TRUE(host.mailbox().store.folder(kDrafts)->messages.empty());
}

// Each way a send stops: the event or host step, the Complete flags the
// extension sees, and what is left.
TEST_F(HostDriving, SendStopsWhereTheExtensionOrTheHostFails) {
    // Each case either sets one extension answer or fails one host step under the kind "Host".
    struct Case {
        const char* setting;        // extension answer to change, or ""
        const char* hostStep;       // host step to fail, or ""
        const char* stoppedAt;
        const char* completeSeen;   // the Complete call with its flags
    };
    // For example, aborting OnCheckNames stops at OnCheckNames and the extension sees
    // OnCheckNamesComplete 1, while a failed host CheckNames step shows flags 2. A failed host
    // Submit step still shows OnSubmitComplete 1.
    const Case cases[] = {
        {"abort.OnWriteComplete", "", "OnWriteComplete", "6:OnSubmitComplete 1"},
        {"abort.OnCheckNames", "", "OnCheckNames", "6:OnCheckNamesComplete 1"},
        {"abort.OnSubmit", "", "OnSubmit", "6:OnSubmitComplete 1"},
        {"", "Write", "Write", "6:OnWriteComplete 2"},
        {"", "CheckNames", "CheckNames", "6:OnCheckNamesComplete 2"},
        {"", "Submit", "Submit", "6:OnSubmitComplete 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppedAt);
        // Built and destroyed on each pass, clearing the log and settings so that no case inherits
        // the last one's abort.
        testing::FakeExtension reset;
        if (*c.setting != '\0') fake.set(c.setting);
        // Drops the previous case's host plan and counts.
        host.failures().clear();
        if (*c.hostStep != '\0') host.failures().fail("Host", c.hostStep, 1, E_FAIL);
        Window& compose = host.openCompose();
        const SendResult result = host.send(compose);
        EXPECT_FALSE(result.sent);
        EXPECT_EQ(result.stoppedAt, c.stoppedAt);
        EXPECT_THAT(fake.log(), ::testing::Contains(c.completeSeen));
        EXPECT_TRUE(compose.isOpen());
        EXPECT_EQ(compose.message()->folder.lock()->name(), kDrafts);
        // Closed so that the next case opens a fresh compose window, again under context 6.
        host.closeWindow(compose);
    }
}

TEST_F(HostDriving, SavingADraftWritesWithoutSubmitting) {
    Window& compose = host.openCompose();
    const std::size_t start = host.events().size();
    EXPECT_TRUE(host.saveDraft(compose));
    EXPECT_THAT(eventsSince(start), ElementsAre("6:OnWrite", "6:OnWriteComplete"));
    EXPECT_EQ(compose.message()->saves, 1u);
    EXPECT_TRUE(compose.isOpen());
}

TEST_F(HostDriving, ReadWindowReadsThenCloses) {
    auto message = inboxMessage("Hello");
    Window& read = host.openRead(message);
    // Opening a read window installs context 7, then runs OnRead and OnReadComplete.
    EXPECT_THAT(host.eventNames(), IsSupersetOf({"7:Install", "7:InstallCommands", "7:OnRead", "7:OnReadComplete"}));
    ULONG count = 0;
    ASSERT_EQ(read.callback()->GetSelectionCount(&count), S_OK);
    // A read window's selection is its one message.
    EXPECT_EQ(count, 1u);
    const std::size_t start = host.events().size();
    EXPECT_TRUE(host.closeWindow(read));
    // Closing sends command 61536 to the extension before releasing it. When the extension lets
    // that command through, the window closes.
    EXPECT_THAT(eventsSince(start), ElementsAre("7:DoCommand 61536", "7:Release"));
    EXPECT_THAT(fake.log(), ::testing::Contains("7:Destroyed"));
}

TEST_F(HostDriving, FailedOnReadKeepsTheWindowShut) {
    // Aborting OnRead keeps the window from opening, and OnReadComplete gets flags 1.
    fake.set("abort.OnRead");
    Window& read = host.openRead(inboxMessage("Hello"));
    EXPECT_FALSE(read.isOpen());
    EXPECT_THAT(fake.log(), ::testing::Contains("7:OnReadComplete 1"));
}

TEST_F(HostDriving, SelectionAndCommands) {
    Window& main = host.openMainWindow();
    auto first = inboxMessage("First");
    auto second = inboxMessage("Second");
    host.select(main, {first, second});
    // The count 2 reaches the extension through GetSelectionCount.
    EXPECT_THAT(fake.log(), ::testing::Contains("2:OnSelectionChange 2"));

    // The extension's own command is consumed: nothing opens.
    CommandResult own = host.doCommand(main, kFirstExtensionCommand);
    EXPECT_EQ(own.extensionResult, S_OK);
    EXPECT_EQ(own.opened, nullptr);

    // A reply the extension lets through opens a compose window for the selection.
    host.select(main, {second});
    // S_FALSE from the fake hands the reply back to the host, which opens a compose window with
    // "RE: " before the selected subject.
    CommandResult reply = host.doCommand(main, EECMDID_ComposeReply);
    EXPECT_EQ(reply.extensionResult, S_FALSE);
    ASSERT_NE(reply.opened, nullptr);
    EXPECT_EQ(reply.opened->context(), EECONTEXT_SENDNOTEMESSAGE);
    EXPECT_EQ(reply.opened->message()->props.string(PR_SUBJECT), "RE: Second");

    // A consumed host command does nothing more.
    fake.set("consume." + std::to_string(EECMDID_ComposeNewMessage));
    EXPECT_EQ(host.doCommand(main, EECMDID_ComposeNewMessage).opened, nullptr);
    // EECMDID_ComposeNew is a different command id that is not consumed, so it still opens a
    // window.
    EXPECT_NE(host.doCommand(main, EECMDID_ComposeNew).opened, nullptr);
}

TEST_F(HostDriving, SelectedItemsReachTheExtensionThroughItsCallback) {
    Window& main = host.openMainWindow();
    auto message = inboxMessage("Picked");
    message->props.setLong(PR_MESSAGE_FLAGS, MSGFLAG_HASATTACH);
    host.select(main, {message});
    ULONG size = 0, type = 0, flags = 0;
    LPENTRYID id = nullptr;
    // Five bytes hold four characters and the terminator.
    char messageClass[5];
    ASSERT_EQ(main.callback()->GetSelectionItem(0, &size, &id, &type, messageClass, sizeof messageClass, &flags, 0),
              S_OK);
    EXPECT_EQ(type, MAPI_MESSAGE);
    EXPECT_STREQ(messageClass, "IPM.");  // cut to the caller's buffer
    EXPECT_EQ(flags, MSGFLAG_HASATTACH);
    // The entry id handed out parses back to the message's number. The caller owns it and frees it
    // with MAPIFreeBuffer.
    const std::optional<ParsedEntryId> parsed = parseEntryId(size, id);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->number, message->id);
    MAPIFreeBuffer(id);
    // Index 1 is past the single selected item.
    EXPECT_EQ(main.callback()->GetSelectionItem(1, &size, &id, &type, nullptr, 0, &flags, 0), MAPI_E_INVALID_PARAMETER);

    // The main window's object is its folder; the store comes with it.
    LPMDB store = nullptr;
    LPMAPIPROP object = nullptr;
    ASSERT_EQ(main.callback()->GetObject(&store, &object), S_OK);
    ASSERT_NE(object, nullptr);
    SizedSPropTagArray<1> tags{1, {PR_DISPLAY_NAME}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    ASSERT_EQ(object->GetProps(AsTagArray(tags), 0, &count, &values), S_OK);
    EXPECT_STREQ(values[0].Value.lpszA, kInbox);
    MAPIFreeBuffer(values);
    // Both the object and the store come with references that the caller releases.
    object->Release();
    store->Release();
}

TEST_F(HostDriving, ComposeCallbackGivesAndTakesRecipients) {
    AddressBookData& book = host.mailbox().addressBook;
    const ULONG ann = book.addMailUser("Ann", "ann@example.com").id;
    const AddressEntry& team = book.addDistList("Team", {ann});
    Window& compose = host.openCompose();
    compose.message()->addRecipient(MAPI_TO, "Zed", "zed@example.com");
    // The Team distribution list joins as a CC recipient after Zed, so it is the second entry.
    compose.message()->addRecipientFrom(team, MAPI_CC);

    LPADRLIST list = nullptr;
    ASSERT_EQ(compose.callback()->GetRecipients(&list), S_OK);
    ASSERT_EQ(list->cEntries, 2u);
    const ADRENTRY& second = list->aEntries[1];
    EXPECT_EQ(PpropFindProp(second.rgPropVals, second.cValues, PR_OBJECT_TYPE)->Value.l, static_cast<LONG>(MAPI_DISTLIST));
    EXPECT_EQ(PpropFindProp(second.rgPropVals, second.cValues, PR_RECIPIENT_TYPE)->Value.l, static_cast<LONG>(MAPI_CC));
    const LPSPropValue id = PpropFindProp(second.rgPropVals, second.cValues, PR_ENTRYID);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(Bytes(id->Value.bin.lpb, id->Value.bin.lpb + id->Value.bin.cb), team.entryId());

    // Handing back only the list leaves only the list on the message.
    ADRLIST one{1, {second}};
    // SetRecipients replaces the whole recipient set rather than adding to it.
    ASSERT_EQ(compose.callback()->SetRecipients(&one), S_OK);
    ASSERT_EQ(compose.message()->recipients.size(), 1u);
    EXPECT_EQ(compose.message()->recipients[0].props.string(PR_DISPLAY_NAME), "Team");
    FreePadrlist(list);

    // Windows without a message have no recipients to give.
    Window& main = host.openMainWindow();
    EXPECT_EQ(main.callback()->GetRecipients(&list), MAPI_E_NOT_FOUND);
}

TEST_F(HostDriving, DeliveryReachesTheSessionContext) {
    host.openMainWindow();
    // Delivery runs in the session context 1, and the fake reads the subject through the
    // callback's object.
    auto message = host.deliver([](MessageData& m) { m.props.setString(PR_SUBJECT, "Fresh"); });
    EXPECT_THAT(fake.log(), ::testing::Contains("1:OnDelivery Fresh"));
    EXPECT_EQ(message->folder.lock()->name(), kInbox);
    // A delivered message stays unread.
    EXPECT_EQ(message->messageFlags() & MSGFLAG_READ, 0u);
}

TEST_F(HostDriving, DeclinedContextsGetNoCommandsAndAreReleased) {
    // The read window's context 7 declines in Install.
    fake.set("decline.7");
    Window& read = host.openRead(inboxMessage("x"));
    EXPECT_FALSE(read.extensionInstalled());
    EXPECT_THAT(host.eventNames(), IsSupersetOf({"7:ExchEntryPoint", "7:Install", "7:Release"}));
    EXPECT_THAT(host.eventNames(), ::testing::Not(::testing::Contains("7:InstallCommands")));
    EXPECT_THAT(fake.log(), ::testing::Contains("7:Destroyed"));
    // Without the extension's button, the read window shows three buttons.
    EXPECT_EQ(ToolbarButtonCount(read.toolbar()), 3);  // the host's own only
}

TEST_F(HostDriving, ViewerContextsOpenUnderTheirOwnNumbers) {
    // Declining context 3 affects only the remote viewer; the search viewer at context 4 installs.
    fake.set("decline.3");
    Window& remote = host.openMainWindow(EECONTEXT_REMOTEVIEWER);
    Window& search = host.openMainWindow(EECONTEXT_SEARCHVIEWER);
    EXPECT_FALSE(remote.extensionInstalled());
    EXPECT_TRUE(search.extensionInstalled());
    EXPECT_THAT(host.eventNames(), IsSupersetOf({"3:Install", "3:Release", "4:Install", "4:InstallCommands"}));
    host.select(search, {inboxMessage("found")});
    EXPECT_THAT(fake.log(), ::testing::Contains("4:OnSelectionChange 1"));
}

TEST_F(HostDriving, NullFromTheEntryPointLeavesTheWindowWithoutExtension) {
    fake.set("nullEntry");
    Window& main = host.openMainWindow();
    EXPECT_FALSE(main.extensionInstalled());
    // The host records a null entry point as E_OUTOFMEMORY in its last event.
    EXPECT_EQ(host.events().back().result, E_OUTOFMEMORY);
}

TEST_F(HostDriving, OptionsSheetThenTheMainWindowHearsOfIt) {
    Window& main = host.openMainWindow();
    bool ranWhileOpen = false;
    const std::size_t start = host.events().size();
    // The callback runs while the sheet is open. The sheet's context 12 is released before the
    // main window gets OnSelectionChange.
    host.openOptionsSheet([&] { ranWhileOpen = true; });
    EXPECT_TRUE(ranWhileOpen);
    EXPECT_THAT(eventsSince(start), ElementsAre("12:ExchEntryPoint", "12:Install", "12:GetMaxPageCount 4",
                                                "12:Release", "2:OnSelectionChange"));
    EXPECT_TRUE(main.isOpen());
}

TEST_F(HostDriving, ModelessHandlerIsRegisteredAndReleasedWithTheWindow) {
    fake.set("modeless");
    Window& compose = host.openCompose();
    ASSERT_NE(compose.modeless(), nullptr);
    // The call reaches the fake's handler, which declines every accelerator.
    EXPECT_EQ(compose.modeless()->TranslateAccelerator(nullptr), S_FALSE);
    EXPECT_THAT(fake.log(), ::testing::Contains("6:Registered"));
    host.closeWindow(compose);
    EXPECT_FALSE(compose.isOpen());
}

TEST_F(HostDriving, CloseCanBeRefusedAndExitClosesEverything) {
    Window& main = host.openMainWindow();
    Window& read = host.openRead(inboxMessage("x"));
    // Consuming the close command makes closeWindow refuse.
    fake.set("consume.61536");
    EXPECT_FALSE(host.closeWindow(read));
    EXPECT_TRUE(read.isOpen());
    // Set back to 0 so that exit can close the read window.
    fake.set("consume.61536", 0);
    host.exit();
    EXPECT_FALSE(main.isOpen());
    EXPECT_FALSE(read.isOpen());
    // Exit sends command 33 to the main window's extension and destroys every context's object,
    // the session's included.
    EXPECT_THAT(fake.log(), IsSupersetOf({"2:DoCommand 33", "1:Destroyed", "2:Destroyed", "7:Destroyed"}));
    EXPECT_TRUE(host.windows().empty());
}

TEST_F(HostDriving, CallbackFailuresAreInjectedPerContext) {
    // "Callback 6" qualifies the kind by context, and an nth of 0 fails every GetMenuPos call of
    // the compose window only.
    host.failures().fail("Callback 6", "GetMenuPos", 0, E_FAIL);
    Window& compose = host.openCompose();
    Window& main = host.openMainWindow();
    // The compose window's extension could not place its commands; the main window's could.
    EXPECT_EQ(compose.nextExtensionCommand(), kFirstExtensionCommand);
    // No button was added, so the compose window keeps only its own two.
    EXPECT_EQ(ToolbarButtonCount(compose.toolbar()), 2);
    EXPECT_EQ(main.nextExtensionCommand(), kFirstExtensionCommand + 2);
}

}  // namespace
}  // namespace selvane::outlook::host
