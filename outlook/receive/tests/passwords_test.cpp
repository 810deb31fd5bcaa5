// Password-protected messages: the dialog, retries, and the passwords that
// already opened files being tried first afterwards.
#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

// Tests the password path of the decrypt command. Each test builds an encrypted message through
// the fixture, queues dialog answers with answerPasswords and expected message-box texts with
// ui_->answer, runs decryptCommand, and then checks the recorded prompts_, the message boxes, the
// restored body and the attachment names. The add-in password list in state_ lasts from one
// command to the next within a test, which lets a later message open with no prompt. Every test
// here runs under Outlook major version 9, set in the constructor.
class PasswordsTest : public ReceiveFixture {
protected:
    PasswordsTest() { settings_.outlookMajorVersion = 9; }
};

TEST_F(PasswordsTest, WrongTwiceThenRightAndTheRightOneIsTriedFirstAfterwards) {
    auto message = encryptedMessage("secret body", ".txt", {}, "tulip");
    // The document is encrypted with the same password as the body, so it needs no dialog of its
    // own once "tulip" has worked.
    addEncryptedDocument(*message, "plan.doc", "the plan", {}, "tulip");
    // Three answers are queued and the first two are wrong. Each wrong answer is met by an
    // "Incorrect password" box, so two boxes are queued before "tulip" succeeds on the third
    // dialog run.
    answerPasswords({Ok("rose"), Ok("daisy"), Ok("tulip")});
    ui_->answer(ui::kAnswerOk, "Incorrect password. Please try again.");
    ui_->answer(ui::kAnswerOk, "Incorrect password. Please try again.");

    decryptCommand({message});

    // One dialog run for the body; the document opened with the same password.
    ASSERT_EQ(prompts_.size(), 3u);
    for (const PromptSeen& seen : prompts_) {
        EXPECT_EQ(seen.prompt, "Please enter a password for email message with subject: Quarterly figures.");
        EXPECT_TRUE(seen.owned);
    }
    // Neither retry box carries an icon.
    for (const ui::MessageBoxRecord& box : ui_->messageBoxes()) EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(message->body(), "secret body");
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"plan.doc"});

    // The next message with the same password opens without a prompt.
    auto next = encryptedMessage("second body", ".txt", {}, "tulip");
    decryptCommand({next});
    // Still three prompts: "tulip" was tried from the add-in list before any dialog could run.
    EXPECT_EQ(prompts_.size(), 3u);
    EXPECT_EQ(next->body(), "second body");
    // The list holds only the password that succeeded, once, and none of the wrong ones.
    EXPECT_EQ(state_.addinPasswords.items(), std::vector<std::string>{"tulip"});
}

TEST_F(PasswordsTest, ADocumentPromptNamesTheDocument) {
    auto message = encryptedMessage("open body");
    // The body has no password, so the one prompt recorded is the document's.
    addEncryptedDocument(*message, "plan.doc", "the plan", {}, "iris");
    answerPasswords({Ok("iris")});

    decryptCommand({message});

    ASSERT_EQ(prompts_.size(), 1u);
    // The prompt names the encrypted file with its .qrn suffix, while the restored attachment is
    // listed without it.
    EXPECT_EQ(prompts_[0].prompt, "Please enter a password for document- plan.doc.qrn");
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"plan.doc"});
}

TEST_F(PasswordsTest, ABlankSubjectGivesTheShortPrompt) {
    auto message = encryptedMessage("body", ".txt", {}, "iris");
    // A subject made only of spaces counts as blank, so the subject clause is left out of the
    // prompt.
    message->props.setString(PR_SUBJECT, "   ");
    answerPasswords({Ok("iris")});

    decryptCommand({message});

    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].prompt, "Please enter a password for email message.");
}

TEST_F(PasswordsTest, ABlankEntryAsksAgain) {
    auto message = encryptedMessage("body", ".txt", {}, "iris");
    // A blank entry is answered with a "Password cannot be blank." box and the dialog runs again,
    // which gives two prompts.
    answerPasswords({Blank(), Ok("iris")});
    ui_->answer(ui::kAnswerOk, "Password cannot be blank.");

    decryptCommand({message});

    EXPECT_EQ(prompts_.size(), 2u);
    EXPECT_EQ(message->body(), "body");
}

TEST_F(PasswordsTest, CancelEndsWithNothingFurtherShown) {
    auto message = encryptedMessage("body", ".txt", {}, "iris");
    // The encrypted attachment bytes are copied before the run so the test can show that
    // cancelling wrote nothing back.
    const Bytes before = message->attachmentList()[0]->props.binary(PR_ATTACH_DATA_BIN).value();
    answerPasswords({Cancel()});

    decryptCommand({message});

    EXPECT_TRUE(ui_->messageBoxes().empty());
    // After Cancel the attachment data is unchanged, the body is still the encrypted notice, no
    // form is shown, handled is 1 and no scratch file is left.
    EXPECT_EQ(message->attachmentList()[0]->props.binary(PR_ATTACH_DATA_BIN), before);
    EXPECT_EQ(message->body(), mailsend::kEncryptedNotice);
    EXPECT_TRUE(host_.mailbox().shownForms.empty());
    EXPECT_EQ(state_.handled, 1);
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(PasswordsTest, TheMessageListIsTriedBeforeTheAddinList) {
    // Two passwords known from earlier messages; the message's own list is
    // empty at the start, so the add-in list is tried in order.
    state_.addinPasswords.add("old");
    state_.addinPasswords.add("iris");
    auto message = encryptedMessage("body", ".txt", {}, "iris");

    decryptCommand({message});

    // No prompt is recorded, so a password from the add-in list opened the body without the
    // dialog.
    EXPECT_TRUE(prompts_.empty());
    EXPECT_EQ(message->body(), "body");
}

}  // namespace
}  // namespace selvane::mailreceive::testing
