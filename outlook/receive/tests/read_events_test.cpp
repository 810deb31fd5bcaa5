// Opening a message in a read window: automatic decryption under the option
// and the Outlook version rules, never in Deleted Items.
#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

// Tests what opening a message in a read window through host_.openRead does. Whether decryption
// runs depends on settings_.defaultDecrypt, the message's folder, settings_.outlookMajorVersion
// and the flags kept in state_ (handled, newMail, decrypting, restoreHighlight). deliverEncrypted
// sends new mail through host_.deliver so that state_.newMail is raised as it is on arrival, and
// inboxStatus reads the status bits the host keeps for each Inbox message. Two parameterized
// suites fix the version rules for freshly delivered mail. Most tests also check that no message
// box was shown and that no scratch file remains.
class ReadEventsTest : public ReceiveFixture {
protected:
    // New mail laid out as the sending side leaves it, through OnDelivery.
    std::shared_ptr<MessageData> deliverEncrypted(const std::string& body, const std::string& password = {}) {
        // With no password the body is encrypted for this computer. With a password it has no
        // computer list and needs the password instead.
        return host_.deliver([&](MessageData& m) {
            m.props.setString(PR_SUBJECT, "Delivered");
            addEncryptedBody(m, body, ".txt",
                             password.empty() ? std::vector<std::string>{ThisComputer()} : std::vector<std::string>{},
                             password);
        });
    }
    // Returns the message's Inbox status bits, or 0 when the Inbox has no entry for its id.
    ULONG inboxStatus(const MessageData& m) {
        auto inbox = host_.mailbox().store.folder(outlook::host::kInbox);
        auto found = inbox->status.find(m.id);
        return found == inbox->status.end() ? 0 : found->second;
    }
};

TEST_F(ReadEventsTest, OpeningAnEncryptedMessageDecryptsItAndMarksItRead) {
    settings_.outlookMajorVersion = 9;
    auto message = encryptedMessage("opened on reading");
    // The read bit checked afterwards can only have been set by the decryption on opening.
    message->props.setLong(PR_MESSAGE_FLAGS, 0);  // unread

    host_.openRead(message);

    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_EQ(message->body(), "opened on reading");
    EXPECT_TRUE(attachmentNames(*message).empty());
    EXPECT_NE(message->messageFlags() & MSGFLAG_READ, 0u);
    EXPECT_EQ(state_.handled, 1);
    // The opened message's entry id is remembered in state_ once decryption has run.
    EXPECT_TRUE(state_.rememberedEntryId.has_value());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(ReadEventsTest, NothingHappensWithTheOptionOff) {
    // With defaultDecrypt at 0, opening leaves the encrypted body attachment MessageB.qrn in
    // place.
    settings_.defaultDecrypt = 0;
    auto message = encryptedMessage("stays encrypted");
    host_.openRead(message);
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
}

TEST_F(ReadEventsTest, APlainMessageIsLeftAloneQuietly) {
    // A message with no encrypted attachment gives no box and still sets handled to 1.
    auto message = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox));
    message->setBody("just mail");
    host_.openRead(message);
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_EQ(message->body(), "just mail");
    EXPECT_EQ(state_.handled, 1);
}

TEST_F(ReadEventsTest, DeletedItemsAreNeverDecryptedOnOpeningWhateverTheirCapitals) {
    // The folder name is matched without regard to case. Each spelling is added as a folder the
    // first time it is missing.
    for (const std::string folder : {"Deleted Items", "DELETED ITEMS", "deleted items", "Deleted ITEMS"}) {
        SCOPED_TRACE(folder);
        if (!host_.mailbox().store.folder(folder)) host_.mailbox().store.addFolder(folder);
        auto message = encryptedMessage("in the bin", ".txt", {ThisComputer()}, {}, folder);
        // handled is set to 1 beforehand so the test can see that opening in Deleted Items resets
        // it to 0.
        state_.handled = 1;

        outlook::host::Window& read = host_.openRead(message);

        EXPECT_TRUE(read.isOpen());
        EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
        EXPECT_EQ(state_.handled, 0);
        // Each window is closed so that every spelling is tested in a fresh read window.
        host_.closeWindow(read);
    }
    EXPECT_TRUE(ui_->messageBoxes().empty());
}

TEST_F(ReadEventsTest, AnAttachmentTableThatCannotBeReadCountsAsNotEncrypted) {
    auto message = encryptedMessage("body");
    // The first GetAttachmentTable call fails with E_FAIL, which should produce error box 313.1.2.
    host_.failures().fail("Message", "GetAttachmentTable", 1, E_FAIL);
    ui_->answer(ui::kAnswerOk, "An Error occurred while decrypting email. Error 313.1.2");

    host_.openRead(message);

    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::None);
    // The box has no icon and no owner caption, and the message is left with its encrypted
    // attachment.
    EXPECT_TRUE(ui_->messageBoxes()[0].ownerCaption.empty());
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
    EXPECT_EQ(state_.handled, 1);
}

TEST_F(ReadEventsTest, ReadWindowPasswordPromptsBelongToTheTopWindow) {
    auto message = encryptedMessage("guarded", ".txt", {}, "lily");
    answerPasswords({Ok("lily")});

    host_.openRead(message);

    ASSERT_EQ(prompts_.size(), 1u);
    // Unlike the prompts of the decrypt command, a prompt raised from a read window is not owned.
    EXPECT_FALSE(prompts_[0].owned);
    // The password that worked is added to the add-in list.
    EXPECT_EQ(state_.addinPasswords.items(), std::vector<std::string>{"lily"});
}

TEST_F(ReadEventsTest, ADifferentMessageForgetsThePasswordsOfTheLastOne) {
    settings_.outlookMajorVersion = 9;
    auto first = encryptedMessage("first", ".txt", {}, "lily");
    auto second = encryptedMessage("second", ".txt", {}, "lily");
    answerPasswords({Ok("lily"), Ok("lily")});

    // The first window is closed before the second message opens. Both use "lily", yet the second
    // still prompts.
    host_.closeWindow(host_.openRead(first));
    host_.openRead(second);

    // The add-in list was emptied when the read window opened on the second.
    EXPECT_EQ(prompts_.size(), 2u);
    EXPECT_EQ(second->body(), "second");
}

// The Outlook version rules for mail that has just arrived.
struct NewMailCase {
    // Outlook major version in force when the mail is delivered and opened.
    int version;
    // Whether the body attachment is gone after the first opening.
    bool decryptedOnFirstOpen;
};

// Names each case by its version in test output.
void PrintTo(const NewMailCase& c, std::ostream* os) { *os << "Outlook major version " << c.version; }

class NewMailRuleTest : public ReadEventsTest, public ::testing::WithParamInterface<NewMailCase> {};

TEST_P(NewMailRuleTest, NewMailIsDecryptedOnFirstOpenOnlyWhereTheVersionAllows) {
    settings_.outlookMajorVersion = GetParam().version;
    auto message = deliverEncrypted("fresh");
    // Delivery raises newMail, and the first opening clears it under every version.
    EXPECT_EQ(state_.newMail, 1);

    host_.openRead(message);

    EXPECT_EQ(attachmentNames(*message).empty(), GetParam().decryptedOnFirstOpen);
    EXPECT_EQ(state_.newMail, 0);
    EXPECT_TRUE(ui_->messageBoxes().empty());
}

// Only version 11 decrypts on the first opening. Versions 9 and 10, and 0, leave the body
// encrypted.
INSTANTIATE_TEST_SUITE_P(Versions, NewMailRuleTest,
                         ::testing::Values(NewMailCase{9, false}, NewMailCase{10, false}, NewMailCase{11, true},
                                           NewMailCase{0, false}));

// Outlook 2000 shows a read window for new mail before the user picked it:
// that opening keeps what the last message left (its passwords, its entry,
// its handled flag) and decrypts nothing; the next opening does.
struct KeepOnNewMailCase {
    // Outlook major version in force for both messages.
    int version;
    // Whether the first message's passwords survive the first opening of the new mail.
    bool kept;
};

// Names each case by its version in test output.
void PrintTo(const KeepOnNewMailCase& c, std::ostream* os) { *os << "Outlook major version " << c.version; }

class KeepOnNewMailTest : public ReadEventsTest, public ::testing::WithParamInterface<KeepOnNewMailCase> {};

TEST_P(KeepOnNewMailTest, OnlyOutlook2000KeepsTheLastMessagesPasswordsWhileNewMailIsFlagged) {
    settings_.outlookMajorVersion = GetParam().version;
    auto first = encryptedMessage("first", ".txt", {}, "lily");
    answerPasswords({Ok("lily")});
    // The first message is decrypted with "lily", so the add-in list holds it before the new mail
    // arrives.
    host_.closeWindow(host_.openRead(first));
    ASSERT_TRUE(attachmentNames(*first).empty());
    ASSERT_EQ(state_.addinPasswords.items(), std::vector<std::string>{"lily"});

    // New mail is encrypted for this computer, so decrypting it needs no password.
    auto fresh = deliverEncrypted("fresh");
    outlook::host::Window& read = host_.openRead(fresh);

    const bool kept = GetParam().kept;
    EXPECT_EQ(state_.addinPasswords.items(), kept ? std::vector<std::string>{"lily"} : std::vector<std::string>{});
    EXPECT_EQ(attachmentNames(*fresh).empty(), !kept);
    EXPECT_EQ(state_.newMail, 0);
    // Where the first opening kept things, reopening the same message decrypts it and empties the
    // list.
    if (kept) {
        host_.closeWindow(read);
        host_.openRead(fresh);
        EXPECT_TRUE(attachmentNames(*fresh).empty());
        EXPECT_TRUE(state_.addinPasswords.items().empty());
    }
    EXPECT_TRUE(ui_->messageBoxes().empty());
}

// Of the three versions, only 9 keeps the last message's passwords.
INSTANTIATE_TEST_SUITE_P(Versions, KeepOnNewMailTest,
                         ::testing::Values(KeepOnNewMailCase{9, true}, KeepOnNewMailCase{10, false},
                                           KeepOnNewMailCase{11, false}));

TEST_F(ReadEventsTest, Outlook2002HighlightsDeliveredEncryptedMail) {
    settings_.outlookMajorVersion = 10;
    auto encrypted = deliverEncrypted("fresh");
    auto plain = host_.deliver([](MessageData& m) { m.setBody("plain"); });
    // Under version 10, delivery sets the highlight bit on encrypted mail only.
    EXPECT_EQ(inboxStatus(*encrypted) & MSGSTATUS_HIGHLIGHTED, MSGSTATUS_HIGHLIGHTED);
    EXPECT_EQ(inboxStatus(*plain) & MSGSTATUS_HIGHLIGHTED, 0u);
}

TEST_F(ReadEventsTest, Outlook2002DefersAnUnreadMessageThatWasNotHighlighted) {
    settings_.outlookMajorVersion = 10;
    auto message = encryptedMessage("later");
    // The message is unread and was not delivered through deliverEncrypted, so it starts without
    // the highlight.
    message->props.setLong(PR_MESSAGE_FLAGS, 0);

    host_.openRead(message);

    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
    // After opening, the message carries the highlight bit, its body is still encrypted and
    // handled stays 0.
    EXPECT_EQ(inboxStatus(*message) & MSGSTATUS_HIGHLIGHTED, MSGSTATUS_HIGHLIGHTED);
    EXPECT_EQ(state_.handled, 0);
    EXPECT_EQ(state_.restoreHighlight, 0);  // cleared on leaving
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(ReadEventsTest, NothingHappensWhileTheDecryptCommandRuns) {
    auto message = encryptedMessage("body");
    // decrypting at 1 stands for a running decrypt command, so the read event does nothing.
    state_.decrypting = 1;
    host_.openRead(message);
    state_.decrypting = 0;
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
}

}  // namespace
}  // namespace selvane::mailreceive::testing
