// The Decrypt command on the selection of the main window.
#include <filesystem>

#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

class DecryptCommandTest : public ReceiveFixture {};

// Runs as version 9, so the plain-text body comes back as PR_BODY. Expects no box, the body and
// document decrypted in place, one form shown for the message, the cache set to the marker text,
// and an empty scratch folder.
TEST_F(DecryptCommandTest, DecryptsTheBodyAndAttachmentsInPlaceAndOpensTheMessage) {
    auto message = encryptedMessage("Meet at ten.\r\nBring the figures.\r\n");
    addEncryptedDocument(*message, "budget.xls", "cells");
    settings_.outlookMajorVersion = 9;  // plain text stays plain text

    decryptCommand({message});

    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
    EXPECT_EQ(message->body(), "Meet at ten.\r\nBring the figures.\r\n");
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"budget.xls"});
    EXPECT_EQ(ToText(attachmentNamed(*message, "budget.xls")->props.binary(PR_ATTACH_DATA_BIN).value()), "cells");
    ASSERT_EQ(host_.mailbox().shownForms.size(), 1u);
    EXPECT_EQ(host_.mailbox().shownForms[0].messageId, message->id);
    EXPECT_EQ(host_.mailbox().shownForms[0].messageClass, "IPM.Note");
    // At depth 1 the cache holds this marker text, not the decrypted body.
    EXPECT_EQ(state_.cachedDecryptedBody, "Decrypted Message Body");
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(DecryptCommandTest, TwoSelectedMessagesAreRefused) {
    auto first = encryptedMessage("one");
    auto second = encryptedMessage("two");
    // Answers are queued in the order the boxes are expected to appear.
    ui_->answer(ui::kAnswerOk, "Multiple selections are not allowed. Please select only one message you want to decrypt.");

    decryptCommand({first, second});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui_->messageBoxes()[0].caption, "Selvane");
    // Each message still has only its MessageB.qrn attachment, so nothing was decrypted.
    EXPECT_EQ(attachmentNames(*first), std::vector<std::string>{"MessageB.qrn"});
    EXPECT_EQ(attachmentNames(*second), std::vector<std::string>{"MessageB.qrn"});
}

// A message without .qrn attachments gets a warning rather than an error, and no form opens.
TEST_F(DecryptCommandTest, AMessageWithoutQrnAttachmentsIsNotEncrypted) {
    auto message = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox));
    message->setBody("hello");
    message->addFileAttachment("notes.txt", ToBytes("plain"));
    ui_->answer(ui::kAnswerOk, "This is not an Selvane encrypted email.");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(message->body(), "hello");
    EXPECT_TRUE(host_.mailbox().shownForms.empty());
}

TEST_F(DecryptCommandTest, NoSelectionDoesNothing) {
    decryptCommand({});
    EXPECT_TRUE(ui_->messageBoxes().empty());
}

// Unlike OnRead, which passes over Deleted Items, the command decrypts there.
TEST_F(DecryptCommandTest, AMessageInDeletedItemsIsDecryptedOnCommand) {
    auto message = encryptedMessage("kept in the bin", ".txt", {ThisComputer()}, {}, outlook::host::kDeletedItems);
    settings_.outlookMajorVersion = 9;

    decryptCommand({message});

    EXPECT_EQ(message->body(), "kept in the bin");
    // The body's container is removed once decrypted, leaving no attachments.
    EXPECT_TRUE(attachmentNames(*message).empty());
}

// A zero-byte container raises no box and is kept under its own name.
TEST_F(DecryptCommandTest, AnEmptyQrnAttachmentIsLeftAsItIs) {
    auto message = encryptedMessage("body");
    message->addFileAttachment("empty.doc.qrn", Bytes{});
    settings_.outlookMajorVersion = 9;

    decryptCommand({message});

    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"empty.doc.qrn"});
    EXPECT_EQ(message->body(), "body");
}

TEST_F(DecryptCommandTest, CapitalQrnIsSkippedByTheWalk) {
    // The walk takes only the lower-case extension; a message whose only
    // container is named in capitals is not taken for an encrypted one.
    auto message = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox));
    message->setBody("notice");
    const Bytes container = Encrypt("doc", {ThisComputer()});
    message->addFileAttachment("REPORT.QRN", container);
    ui_->answer(ui::kAnswerOk, "This is not an Selvane encrypted email.");

    decryptCommand({message});

    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"REPORT.QRN"});
    // The container's bytes are left exactly as they were.
    EXPECT_EQ(attachmentNamed(*message, "REPORT.QRN")->props.binary(PR_ATTACH_DATA_BIN), container);
}

// Names with "../" parts or Windows folders keep only their last component, so the decrypted files
// stay inside the scratch folder.
TEST_F(DecryptCommandTest, NamesFromTheMessageAreReducedToTheirBaseName) {
    auto message = encryptedMessage("body");
    addEncryptedDocument(*message, "../../escape.txt", "inside");
    addEncryptedDocument(*message, "C:\\Users\\ann\\win.txt", "windows");
    settings_.outlookMajorVersion = 9;

    decryptCommand({message});

    EXPECT_EQ(attachmentNames(*message), (std::vector<std::string>{"escape.txt", "win.txt"}));
    // From the scratch folder inside tmp, "../../" would reach tmp's parent, which is where this
    // looks.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tmp_.path()).parent_path() / "escape.txt"));
    EXPECT_TRUE(leftInTmp().empty());
}

}  // namespace
}  // namespace selvane::mailreceive::testing
