// Each failing step of the Decrypt command shows its own numbered message,
// with its icon and owner, and then the general one where the command adds it.
#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

struct StepFailure {
    std::string kind;
    std::string method;
    std::string text;        // the step's own message
    ui::Icon icon;
    bool owned;
    bool general;            // followed by "... Error 300"
};

void PrintTo(const StepFailure& f, std::ostream* os) { *os << f.kind << ' ' << f.method; }

class FailuresTest : public ReceiveFixture, public ::testing::WithParamInterface<StepFailure> {
protected:
    FailuresTest() { settings_.outlookMajorVersion = 9; }
};

const std::string kPlain = "An Error occurred while decrypting email. Error ";
const std::string kAttach = "An Error occurred while decrypting email. Selvane failed to decrypt attachment(s). Error ";
const std::string kAttachCapital =
    "An Error occurred while Decrypting email. Selvane failed to decrypt attachment(s). Error ";

TEST_P(FailuresTest, TheStepsMessageAndNoOther) {
    const StepFailure& f = GetParam();
    auto message = encryptedMessage("body");
    addEncryptedDocument(*message, "doc.txt", "document");
    host_.failures().fail(f.kind, f.method, 1, E_FAIL);

    ui_->answer(ui::kAnswerOk, f.text);
    if (f.general) ui_->answer(ui::kAnswerOk, kPlain + "300");
    decryptCommand({message});

    ASSERT_GE(ui_->messageBoxes().size(), 1u);
    const ui::MessageBoxRecord& box = ui_->messageBoxes()[0];
    EXPECT_EQ(box.text, f.text);
    EXPECT_EQ(box.caption, "Selvane");
    EXPECT_EQ(box.icon, f.icon);
    EXPECT_EQ(!box.ownerCaption.empty(), f.owned);
    EXPECT_EQ(ui_->messageBoxes().size(), f.general ? 2u : 1u);
    if (f.general && ui_->messageBoxes().size() == 2) {
        EXPECT_EQ(ui_->messageBoxes()[1].icon, ui::Icon::Warning);
    }
    EXPECT_TRUE(leftInTmp().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailuresTest,
    ::testing::Values(
        StepFailure{"Callback 2", "GetSession",
                    "An Error occurred while decrypting email. Selvane was unable to fetch Outlook user information. "
                    "Error 312",
                    ui::Icon::Error, true, false},
        StepFailure{"Callback 2", "GetSelectionCount", kPlain + "301.1", ui::Icon::Error, true, false},
        StepFailure{"Callback 2", "GetSelectionItem", kPlain + "302", ui::Icon::Error, true, false},
        StepFailure{"Session", "OpenEntry", kPlain + "310", ui::Icon::Error, true, false},
        StepFailure{"Session", "PrepareForm", kPlain + "311", ui::Icon::Error, true, false},
        StepFailure{"Message", "GetAttachmentTable", kPlain + "313.1", ui::Icon::None, false, true},
        StepFailure{"Message", "OpenAttach", kPlain + "313.2.2", ui::Icon::Error, true, true},
        StepFailure{"Attach", "GetProps", kAttach + "301.2.1", ui::Icon::Error, true, true},
        StepFailure{"Stream 0x37010102", "Stat", kAttachCapital + "301.10.2", ui::Icon::Warning, true, true},
        StepFailure{"Message", "DeleteAttach", kAttach + "301.10.14", ui::Icon::Warning, true, false},
        // A document that cannot be attached ends only that document; the message opens.
        StepFailure{"Message", "CreateAttach", kAttach + "301.10.18", ui::Icon::Warning, true, false}));

class AttachmentKindsTest : public ReceiveFixture {};

TEST_F(AttachmentKindsTest, UnsupportedAttachmentsAreReportedAndPassedOver) {
    settings_.outlookMajorVersion = 9;
    auto message = encryptedMessage("body");
    message->addReferenceAttachment(2, "/srv/share/file.doc");
    // Each of the two passes over the attachments meets it.
    ui_->answer(ui::kAnswerOk, "An Error occurred while decrypting email. Unsupported attachment type. Error 313.3");
    ui_->answer(ui::kAnswerOk, "An Error occurred while decrypting email. Unsupported attachment type. Error 313.3");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(message->body(), "body");
    EXPECT_EQ(host_.mailbox().shownForms.size(), 1u);
}

}  // namespace
}  // namespace selvane::mailreceive::testing
