// Every call of the send that can fail: its numbered message, its icon and
// owner, a stopped send, and no temporary file left behind.
#include <gmock/gmock.h>

#include "send_fixture.h"

namespace selvane::mailsend::testing {
namespace {

using ::testing::IsEmpty;

// These are the names under which the failure injector knows the body stream and the attachment
// data stream.
constexpr const char* kBodyStream = "Stream 0x1000001E";
constexpr const char* kAttachData = "Stream 0x37010102";

// Describes one injected failure and the message box it must produce.
struct FailureCase {
    std::string kind;
    std::string method;
    // Says which call of the method on that kind fails. Rows with 0 for a changed or refused save
    // end in error 205.2 or 205.1. The same result on only the first save is retried and the mail
    // is sent, as SaveRetriedWithForceAfterAChangeOrRefusal shows.
    unsigned nth;
    HRESULT result;
    std::string text;  // the whole message
    ui::Icon icon = ui::Icon::Error;
    // When false, the box has no owner window instead of the compose window.
    bool owned = true;  // shown with the compose window as owner
    // Copied into the add-in settings before the send; only the SetProps row uses 10.
    ULONG outlookMajorVersion = 11;
};

// These helpers build the whole expected text for a code, because the box text is compared in
// full.
std::string Encrypting(const std::string& code) { return "An Error occurred while encrypting email. Error " + code; }
std::string Attachments(const std::string& code) {
    return "An Error occurred while encrypting email. Selvane failed to encrypt attachment(s). Error " + code;
}
std::string RecipientList(const std::string& code) {
    // The text contains a typographic apostrophe, and the comparison is exact.
    return "An Error occurred while encrypting email. Selvane was unable to retrieve the email recipient’s list. "
           "Error " + code;
}

class SendFailures : public SendFixture, public ::testing::WithParamInterface<FailureCase> {};

// Every case fails one step. The send must then stop inside OnWriteComplete with one box and no
// temporary file left.
TEST_P(SendFailures, ShowItsMessageAndStopTheSend) {
    const FailureCase& c = GetParam();
    CurrentAddin().settings.outlookMajorVersion = static_cast<int>(c.outlookMajorVersion);
    compose();
    // A recipient, a plain body and a file attachment make sure the recipient, body and attachment
    // steps are all reached.
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("Quarterly figures attached.");
    message().addFileAttachment("report.doc", bytes("report contents"));
    host_.failures().fail(c.kind, c.method, c.nth, c.result);
    ui_->answer(ui::kAnswerOk);

    const outlook::host::SendResult result = send();
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.stoppedAt, "OnWriteComplete");
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    const ui::MessageBoxRecord& box = ui_->messageBoxes()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Selvane");
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.ownerCaption, c.owned ? "Untitled - Message" : "");
    // Guards against a case passing without its failure ever being hit.
    EXPECT_GE(host_.failures().injected(), 1u);
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

// The same method can map to different codes by call count. The first CreateAttach fails the
// attachment step with 201.7.3 and the second fails the body step with 202.8. Likewise, the body
// stream's first Seek gives 202.9 and its second gives 202.10.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, SendFailures,
    ::testing::Values(
        FailureCase{"Callback", "GetObject", 1, E_FAIL,
                    "An Error occurred. Selvane was unable to fetch Outlook user information. Error 110"},
        FailureCase{"Message", "GetRecipientTable", 1, E_FAIL, RecipientList("203.1")},
        FailureCase{"RecipientTable", "QueryRows", 1, E_FAIL, RecipientList("203.2")},
        FailureCase{"AddrBook", "OpenEntry", 1, MAPI_E_NOT_FOUND,
                    "An Error occured while encrypting email. Error 202.19"},
        FailureCase{"Callback", "GetSession", 1, E_FAIL,
                    "An Error occurred while encrypting email. Selvane was unable to resolve the email recipients. "
                    "Error 203.3"},
        FailureCase{"Message", "GetAttachmentTable", 1, E_FAIL, Attachments("201.1")},
        FailureCase{"AttachmentTable", "QueryRows", 1, E_FAIL, Attachments("201.2")},
        FailureCase{"Message", "OpenAttach", 1, E_FAIL, Attachments("201.3.1"), ui::Icon::Warning},
        FailureCase{kAttachData, "Read", 1, E_FAIL, Attachments("201.8")},
        FailureCase{"Message", "DeleteAttach", 1, E_FAIL, Attachments("201.7.2")},
        FailureCase{"Message", "CreateAttach", 1, E_FAIL, Attachments("201.7.3")},
        FailureCase{"Attach", "SaveChanges", 1, E_FAIL, Attachments("201.7.3")},
        FailureCase{kBodyStream, "Stat", 1, E_FAIL, Encrypting("202.1"), ui::Icon::Error, false},
        FailureCase{kBodyStream, "Read", 1, E_FAIL, Encrypting("202.2"), ui::Icon::Error, false},
        FailureCase{kBodyStream, "Seek", 1, E_FAIL, Encrypting("202.9")},
        FailureCase{kBodyStream, "Seek", 2, E_FAIL, Encrypting("202.10")},
        FailureCase{kBodyStream, "Write", 2, E_FAIL, Encrypting("202.11.1")},
        FailureCase{kBodyStream, "SetSize", 2, E_FAIL, Encrypting("202.11.2")},
        FailureCase{kBodyStream, "Commit", 2, E_FAIL, Encrypting("202.11.3")},
        FailureCase{"Message", "CreateAttach", 2, E_FAIL, Encrypting("202.8")},
        FailureCase{"Message", "SetProps", 1, E_FAIL, Encrypting("202.14"), ui::Icon::Error, true, 10},
        FailureCase{"Message", "SaveChanges", 1, E_FAIL, Encrypting("205")},
        FailureCase{"Message", "SaveChanges", 1, MAPI_E_OBJECT_DELETED, Encrypting("205.3")},
        FailureCase{"Message", "SaveChanges", 0, MAPI_E_OBJECT_CHANGED, Encrypting("205.2")},
        FailureCase{"Message", "SaveChanges", 0, E_ACCESSDENIED, Encrypting("205.1")}));

// A first save refused as changed or denied is retried, and the send goes through with no box.
// Each loop round composes a fresh window.
TEST_F(SendFixture, SaveRetriedWithForceAfterAChangeOrRefusal) {
    for (HRESULT first : {MAPI_E_OBJECT_CHANGED, E_ACCESSDENIED}) {
        compose();
        message().addRecipient(MAPI_TO, "Ann", kAnn.email);
        message().setBody("x");
        host_.failures().fail("Message", "SaveChanges", 1, first);
        EXPECT_TRUE(send().sent);
        EXPECT_THAT(ui_->messageBoxes(), IsEmpty());
    }
}

TEST_F(SendFixture, NoOwnerWindowIsError109) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    // With GetWindow failing there is no owner window, so the box appears without one.
    host_.failures().fail("Callback", "GetWindow", 0, E_FAIL);
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, "An Error occurred. Error 109");
    EXPECT_EQ(ui_->messageBoxes()[0].ownerCaption, "");
}

// The embedded message's encrypted copy must reach the sent message.
TEST_F(SendFixture, EmbeddedMessageThatCannotBeSavedStopsTheSend) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().addEmbeddedMessage("inner")->setBody("inner text");
    host_.failures().fail("Message", "SaveChanges", 1, E_FAIL);  // the inner message saves first
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    // The failed inner save is reported under the attachment text, and its temporary copy is still
    // removed.
    EXPECT_EQ(ui_->messageBoxes()[0].text, Attachments("201.4"));
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(SendFixture, OleObjectThatCannotBeOpenedIs200_1) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    // The OLE attachment's storage holds a CONTENTS stream. Failing OpenProperty on the attachment
    // stops the send before anything is encrypted.
    message().addOleAttachment("Picture", {{"CONTENTS", bytes("picture")}});
    host_.failures().fail("Attach", "OpenProperty", 1, E_FAIL);
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "An Error occurred while encrypting email. Selvane failed to retrieve the embedded object. Error 200.1");
}

// OLE streams are encrypted for the computers only; with a password alone
// there is nobody to encrypt them for, and the engine refuses.
TEST_F(SendFixture, OleObjectWithPasswordOnlyIs200_4) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    auto& ole = message().addOleAttachment("Picture", {{"CONTENTS", bytes("picture")}});
    // Turns off encryption for computers and asks for a password instead. The dialog below
    // supplies the same password in both fields.
    CurrentAddin().settings.options.boundToComputers = 0;
    CurrentAddin().settings.options.addPassword = 1;
    ui_->inDialog("Selvane - Enter Password", [](ui::DialogDriver& d) {
        d.type(1301, "pw");
        d.type(1302, "pw");
        d.click(ui::kIdOk);
    });
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "An Error occurred while encrypting email. Selvane failed to encrypt the embedded object. Error 200.4");
    // The refused encryption leaves the OLE stream's contents as they were.
    EXPECT_EQ(ole.storage->streamContents("CONTENTS"), bytes("picture"));
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(SendFixture, RichTextThatCannotBeReadIs202_4) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setRtfBody("{\\rtf1 secret}");
    // The stream the rich-text body is read through fails on its first read, and the body must
    // stay unchanged.
    host_.failures().fail("Stream 0x10090102", "Read", 1, E_FAIL);
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, Encrypting("202.4"));
    EXPECT_EQ(message().rtfBody(), "{\\rtf1 secret}");
}

TEST_F(SendFixture, NoScratchFolderForTheBodyIs202_6) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("secret");
    // For the rest of this test, TMP names a folder that does not exist, so the body cannot be
    // staged.
    platform::testing::ScopedEnv unusable("TMP", scratch_.File("missing/folder"));
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, Encrypting("202.6"));
    EXPECT_EQ(message().body(), "secret");
}

}  // namespace
}  // namespace selvane::mailsend::testing
