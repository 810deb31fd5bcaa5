// Each failing step of the Decrypt command shows its own numbered message,
// with its icon and owner, and then the general one where the command adds it.
#include <fstream>
#include <new>

#include "receive_fixture.h"
#include "selvane/mapi/allocator.h"

namespace selvane::mailreceive::testing {
namespace {

// The message the command meets.
enum class Layout {
    kEncrypted,  // body, a document and an OLE object, all for this computer
    kForwarded,  // plain mail whose only attachment is an encrypted message
};

// What the planned call does: answer E_FAIL, throw, or let the memory run
// out right after it.
enum class Fault { kFails, kThrows, kOutOfMemory };

// One planned failure and what it must produce: the first box's text, icon and owner, and whether
// the general "Error 300" box follows.
struct StepFailure {
    // The object kind as the host's failure table names it, such as "Session" or "Stream OLE".
    std::string kind;
    std::string method;
    std::string text;        // the step's own message
    ui::Icon icon;
    // True when the box must have an owner window with a caption.
    bool owned;
    bool general;            // followed by "... Error 300"
    unsigned nth = 1;        // which call of the method
    Layout layout = Layout::kEncrypted;
    Fault fault = Fault::kFails;
};

// Names each case by the last word of its text, the code, then the kind and method; for example
// "301.1 Callback 2 GetSelectionCount".
void PrintTo(const StepFailure& f, std::ostream* os) {
    *os << f.text.substr(f.text.rfind(' ') + 1) << ' ' << f.kind << ' ' << f.method;
}

class FailuresTest : public ReceiveFixture, public ::testing::WithParamInterface<StepFailure> {
protected:
    // Every case runs as Outlook version 9.
    FailuresTest() { settings_.outlookMajorVersion = 9; }

    std::shared_ptr<MessageData> messageFor(Layout layout) {
        // The outer message is plain and only the embedded message carries an encrypted body, so
        // the broken call is reached by the walk over embedded messages.
        if (layout == Layout::kForwarded) {
            auto outer = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox));
            outer->props.setString(PR_SUBJECT, "FW: Quarterly figures");
            outer->setBody("see the attached mail");
            addEncryptedBody(*outer->addEmbeddedMessage("Quarterly figures"), "inner body");
            return outer;
        }
        auto message = encryptedMessage("body");
        addEncryptedDocument(*message, "doc.txt", "document");
        // An OLE attachment whose CONTENTS stream is encrypted for this computer, beside an
        // "\x01Ole" stream of plain bytes.
        message->addOleAttachment("Picture", {{"\x01Ole", ToBytes("header")},
                                              {"CONTENTS", Encrypt("picture", {ThisComputer()})}});
        return message;
    }

    // Installs the fault on the nth call of kind.method in the host's failure table before the
    // command runs.
    void plan(const StepFailure& f) {
        outlook::host::FailureTable& failures = host_.failures();
        switch (f.fault) {
            case Fault::kFails:
                failures.fail(f.kind, f.method, f.nth, E_FAIL);
                break;
            case Fault::kThrows:
                failures.onCall(f.kind, f.method, f.nth, [] { throw std::bad_alloc(); });
                break;
            case Fault::kOutOfMemory:
                // The call itself succeeds, and every later allocation fails until the test resets
                // the limit with -1.
                failures.onCall(f.kind, f.method, f.nth, [] { mapi::failAllocationsAfter(0); });
                break;
        }
    }
};

const std::string kPlain = "An Error occurred while decrypting email. Error ";
const std::string kAttach = "An Error occurred while decrypting email. Selvane failed to decrypt attachment(s). Error ";
const std::string kAttachCapital =
    "An Error occurred while Decrypting email. Selvane failed to decrypt attachment(s). Error ";

// Queues the expected answers, runs the command, and checks the first box in detail and then the
// number of boxes.
TEST_P(FailuresTest, TheStepsMessageAndNoOther) {
    const StepFailure& f = GetParam();
    auto message = messageFor(f.layout);
    plan(f);

    ui_->answer(ui::kAnswerOk, f.text);
    if (f.general) ui_->answer(ui::kAnswerOk, kPlain + "300");
    decryptCommand({message});
    // Reset right after the command so the allocation limit cannot reach the checks or the next
    // case.
    mapi::failAllocationsAfter(-1);

    ASSERT_GE(ui_->messageBoxes().size(), 1u);
    const ui::MessageBoxRecord& box = ui_->messageBoxes()[0];
    EXPECT_EQ(box.text, f.text);
    EXPECT_EQ(box.caption, "Selvane");
    EXPECT_EQ(box.icon, f.icon);
    // The owner's presence is judged by its caption being non-empty.
    EXPECT_EQ(!box.ownerCaption.empty(), f.owned);
    EXPECT_EQ(ui_->messageBoxes().size(), f.general ? 2u : 1u);
    // Guarded so that a missing second box fails only the count check above, instead of indexing
    // past the end.
    if (f.general && ui_->messageBoxes().size() == 2) {
        EXPECT_EQ(ui_->messageBoxes()[1].icon, ui::Icon::Warning);
    }
    // Whatever step failed, nothing may be left in the scratch folder.
    EXPECT_TRUE(leftInTmp().empty());
}

// Values that give only six fields keep nth 1, Layout::kEncrypted and Fault::kFails. A higher nth
// breaks a later call of the same method, as the inline notes explain for each such case.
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
        StepFailure{"AttachmentTable", "SetColumns", kPlain + "313.2.1", ui::Icon::None, true, true},
        StepFailure{"Message", "OpenAttach", kPlain + "313.2.2", ui::Icon::Error, true, true},
        StepFailure{"Attach", "GetProps", kAttach + "301.2.1", ui::Icon::Error, true, true},
        // The attachment's properties read again when it is taken.
        StepFailure{"Attach", "GetProps", kAttachCapital + "301.7.14", ui::Icon::Error, true, true, 2},
        StepFailure{"Stream 0x37010102", "Stat", kAttachCapital + "301.10.2", ui::Icon::Warning, true, true},
        StepFailure{"Message", "DeleteAttach", kAttach + "301.10.14", ui::Icon::Warning, true, false},
        // A document that cannot be attached ends only that document; the message opens.
        StepFailure{"Message", "CreateAttach", kAttach + "301.10.18", ui::Icon::Warning, true, false},
        StepFailure{"Attach", "OpenProperty", kAttachCapital + "301.10.1", ui::Icon::Warning, true, true},
        StepFailure{"Stream 0x37010102", "Stat", kAttach + "301.10.3", ui::Icon::Warning, true, true, 1,
                    Layout::kEncrypted, Fault::kOutOfMemory},
        StepFailure{"Stream 0x37010102", "Read", kAttach + "301.10.4", ui::Icon::Warning, true, true},
        // The body's attachment goes first; the second deletion is the document's.
        StepFailure{"Message", "DeleteAttach", kAttach + "301.10.17", ui::Icon::Warning, true, false, 2},
        // The OLE object's failures leave it as it is; the rest opens.
        StepFailure{"Storage", "OpenStream",
                    "An Error occurred while decrypting email. Selvane failed to retrieve the embedded object. "
                    "Error 300.1.2",
                    ui::Icon::Error, true, false},
        StepFailure{"Stream OLE", "Commit",
                    "An Error occurred while encrypting email. Selvane failed to retrieve the embedded object. "
                    "Error 200.3.1",
                    ui::Icon::Error, true, false},
        StepFailure{"Message", "OpenAttach", kPlain + "319.3.2", ui::Icon::Error, true, true, 1, Layout::kEncrypted,
                    Fault::kThrows},
        StepFailure{"Session", "OpenEntry", kPlain + "300.1", ui::Icon::Error, true, false, 1, Layout::kEncrypted,
                    Fault::kThrows},
        // The walk over embedded messages comes after the two passes: the
        // third call of each step.
        StepFailure{"Message", "GetAttachmentTable", kPlain + "313.1.1", ui::Icon::None, false, true, 3,
                    Layout::kForwarded},
        StepFailure{"AttachmentTable", "SetColumns", kPlain + "313.2.1.1", ui::Icon::None, true, true, 3,
                    Layout::kForwarded},
        StepFailure{"Message", "OpenAttach", kPlain + "313.2.2.1", ui::Icon::Error, true, true, 3,
                    Layout::kForwarded},
        StepFailure{"Attach", "GetProps", kAttach + "301.2.1.1", ui::Icon::Error, true, true, 3,
                    Layout::kForwarded}));

class AttachmentKindsTest : public ReceiveFixture {};

// A reference attachment is passed over, not fatal: each pass warns with 313.3, the body is still
// decrypted to "body", and the message opens.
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

TEST_F(AttachmentKindsTest, AnAttachmentWithoutAnyNameEndsTheDecryption) {
    settings_.outlookMajorVersion = 9;
    auto message = encryptedMessage("body");
    outlook::host::AttachmentData& nameless = message->newAttachment();
    nameless.props.setLong(PR_ATTACH_METHOD, ATTACH_BY_VALUE);
    nameless.props.setBinary(PR_ATTACH_DATA_BIN, ToBytes("data"));
    ui_->answer(ui::kAnswerOk, kAttachCapital + "301.7.14.1");
    ui_->answer(ui::kAnswerOk, kPlain + "300");

    decryptCommand({message});

    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(host_.mailbox().shownForms.empty());
    EXPECT_TRUE(leftInTmp().empty());
}

class WorkingFolderTest : public ReceiveFixture {};

// TMP names a plain file, so the private folder cannot be made. The command shows 319.3.2, then
// 300, and the message keeps its container.
TEST_F(WorkingFolderTest, WithoutItsPrivateFolderNothingIsDecrypted) {
    settings_.outlookMajorVersion = 9;
    auto message = encryptedMessage("body");
    const std::string notAFolder = scratch_.File("tmp-is-a-file");
    std::ofstream(notAFolder) << "x";
    // Reset first: assigning straight away would build the new guard before the old one's
    // destructor runs, and that destructor would then undo the new TMP.
    tmpEnv_.reset();
    tmpEnv_ = std::make_unique<platform::testing::ScopedEnv>("TMP", notAFolder);
    ui_->answer(ui::kAnswerOk, kPlain + "319.3.2");
    ui_->answer(ui::kAnswerOk, kPlain + "300");

    decryptCommand({message});

    // Exactly these two boxes, in this order.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kPlain + "319.3.2", kPlain + "300"}));
    EXPECT_EQ(attachmentNames(*message), std::vector<std::string>{"MessageB.qrn"});
    EXPECT_TRUE(host_.mailbox().shownForms.empty());
}

}  // namespace
}  // namespace selvane::mailreceive::testing
