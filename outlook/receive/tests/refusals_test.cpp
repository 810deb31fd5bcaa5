// What the engine refuses: documents for another computer, an expired access
// period; and the scratch files whichever way a decryption ends.
#include <sys/stat.h>

#include <filesystem>

#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

// Tests what happens when the engine refuses to decrypt, and what becomes of the scratch files.
// Each test builds messages with the fixture, some encrypted for kOtherComputer, and some tests
// swap in an EngineCalls copy of SdkEngine with decryptFile replaced. Each then runs
// decryptCommand and checks the box text and icon, the attachment names, whether the message form
// was shown and that leftInTmp() is empty. Every test runs under Outlook major version 9.
class RefusalsTest : public ReceiveFixture {
protected:
    RefusalsTest() { settings_.outlookMajorVersion = 9; }
};

TEST_F(RefusalsTest, ABodyForAnotherComputerEndsTheDecryption) {
    // Both the body and the document are encrypted, but the body is for another computer.
    auto message = encryptedMessage("not yours", ".txt", {kOtherComputer});
    addEncryptedDocument(*message, "plan.doc", "the plan");
    ui_->answer(ui::kAnswerOk,
                "An Error occurred while decrypting email. This email is not encrypted for your computer and / or "
                "password.");

    // The refused body produces one warning box, leaves both .qrn attachments as they were and
    // still sets handled to 1.
    decryptCommand({message});

    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    // The pass stopped at the body: the document was not touched either.
    EXPECT_EQ(attachmentNames(*message), (std::vector<std::string>{"MessageB.qrn", "plan.doc.qrn"}));
    EXPECT_EQ(state_.handled, 1);
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(RefusalsTest, ADocumentForAnotherComputerIsSkippedAndTheRestDecrypted) {
    auto message = encryptedMessage("yours");
    addEncryptedDocument(*message, "theirs.doc", "not yours", {kOtherComputer});
    addEncryptedDocument(*message, "mine.doc", "yours too");
    // A refused document is reported by its encrypted file name with the .qrn suffix.
    ui_->answer(ui::kAnswerOk, "theirs.doc.qrn is not encrypted for your computer and / or password.");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(message->body(), "yours");
    // The refused document keeps its .qrn name, the other document is restored, and the form is
    // shown once.
    EXPECT_EQ(attachmentNames(*message), (std::vector<std::string>{"theirs.doc.qrn", "mine.doc"}));
    // The decryption as a whole succeeded: the message opens.
    EXPECT_EQ(host_.mailbox().shownForms.size(), 1u);
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(RefusalsTest, AnExpiredPeriodShowsTheExpiryText) {
    EngineCalls expired = SdkEngine();
    // Every decryptFile call returns 14, which is reported with the expiry text, leading space
    // included.
    expired.decryptFile = [](const char*, const char*, const char*) { return 14; };
    settings_.engine = &expired;
    auto message = encryptedMessage("too late");
    ui_->answer(ui::kAnswerOk, " The time frame in which this email/file can be accessed has expired.");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].text,
              " The time frame in which this email/file can be accessed has expired.");
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
    // A refused body means the message form is not shown.
    EXPECT_TRUE(host_.mailbox().shownForms.empty());
}

TEST_F(RefusalsTest, AnOleStreamForAnotherComputerIsReportedAndLeftAsItIs) {
    auto message = encryptedMessage("body");
    // The CONTENTS stream holds data encrypted for another computer and must come back byte for
    // byte unchanged.
    const Bytes foreign = Encrypt("picture", {kOtherComputer});
    auto& ole = message->addOleAttachment("Picture", {{"\x01Ole", ToBytes("header")}, {"CONTENTS", foreign}});
    // The expected text is matched exactly as given: error 300.4, shown with an error icon.
    ui_->answer(ui::kAnswerOk,
                "An Error occurred while encrypting email. Selvane failed to decrypt the embedded object. Error 300.4");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(ole.storage->streamContents("CONTENTS"), foreign);
    EXPECT_EQ(message->body(), "body");
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(RefusalsTest, ScratchFilesArePrivateAndGoneOnEveryPath) {
    // The engine sees the scratch files while they exist: both in a folder
    // only we can enter, each readable by us alone.
    std::vector<std::string> seen;
    EngineCalls watching = SdkEngine();
    // This wrapper checks the modes of the scratch folder and files at the moment the engine sees
    // them, then hands the call to the real engine.
    watching.decryptFile = [&seen](const char* in, const char* out, const char* password) {
        // Value-initialised, so a failed stat leaves zero modes and the mode checks fail too.
        struct stat folder{}, input{}, output{};
        const std::string parent = std::filesystem::path(in).parent_path();
        EXPECT_EQ(::stat(parent.c_str(), &folder), 0);
        EXPECT_EQ(::stat(in, &input), 0);
        EXPECT_EQ(::stat(out, &output), 0);
        // The 0777 mask keeps only the permission bits: 0700 for the folder, 0600 for each file.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_EQ(input.st_mode & 0777, 0600u);
        EXPECT_EQ(output.st_mode & 0777, 0600u);
        seen.push_back(in);
        // Delegating keeps the real result, so the refusal of the second message still happens.
        return SdkEngine().decryptFile(in, out, password);
    };
    settings_.engine = &watching;
    auto good = encryptedMessage("fine");
    addEncryptedDocument(*good, "a.doc", "A");
    auto refused = encryptedMessage("refused", ".txt", {kOtherComputer});
    ui_->answer(ui::kAnswerOk, "not encrypted for your computer");

    decryptCommand({good});
    decryptCommand({refused});

    // Three calls: the good body, a.doc and the refused body. The refusal still reached the
    // engine.
    EXPECT_EQ(seen.size(), 3u);
    // Every input path the engine saw is gone once the commands end.
    for (const std::string& path : seen) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(leftInTmp().empty());
}

}  // namespace
}  // namespace selvane::mailreceive::testing
