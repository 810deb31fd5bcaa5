// Sending from a compose window of the in-memory Outlook with encryption on.
#include <gmock/gmock.h>

#include "selvane/mapi/compressed_rtf.h"
#include "send_fixture.h"

namespace selvane::mailsend::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a standard compose message and reads results back. everyone() lists the identities a
// container for Ann and Bob must open for, the sender included.
class EncryptOnSend : public SendFixture {
protected:
    // A message to Ann and Bob with a plain body and one file.
    void plainMessage() {
        compose();
        message().addRecipient(MAPI_TO, "Ann", kAnn.email);
        message().addRecipient(MAPI_CC, "Bob", kBob.email);
        message().setBody("Quarterly figures attached.");
        message().addFileAttachment("report.doc", bytes("report contents"));
    }
    std::vector<std::string> everyone() const { return {kAnn.id, kBob.id, senderId()}; }
    // Looks the name up in the compose window's message. A missing attachment records a failure
    // and yields empty bytes, so the caller's openAs fails instead of crashing.
    Bytes dataOf(const std::string& name) const {
        auto attachment = attachmentNamed(*window_->message(), name);
        EXPECT_NE(attachment, nullptr) << name;
        return attachment ? attachment->props.binary(PR_ATTACH_DATA_BIN).value_or(Bytes{}) : Bytes{};
    }
};

TEST_F(EncryptOnSend, BodyAndAttachmentsBecomeContainersForTheRecipientsAndTheSender) {
    plainMessage();
    // The message is held before send() so it can still be inspected once the send is over.
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);

    // The clear body is replaced by the notice. The text survives only inside MessageB.qrn, whose
    // long and display names carry the txt type.
    EXPECT_EQ(sent->body(), kEncryptedNotice);
    auto body = attachmentNamed(*sent, "MessageB.qrn");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->props.string(PR_ATTACH_LONG_FILENAME), "MessageBody.txt.qrn");
    EXPECT_EQ(body->props.string(PR_DISPLAY_NAME), "MessageBody.txt.qrn");
    EXPECT_EQ(body->props.number(PR_ATTACH_METHOD), ATTACH_BY_VALUE);
    // A rendering position of -1 keeps the attachment out of the body's layout.
    EXPECT_EQ(body->props.number(PR_RENDERING_POSITION), -1);
    const Bytes bodyContainer = body->props.binary(PR_ATTACH_DATA_BIN).value();
    EXPECT_EQ(openAs(bodyContainer, kAnn.id), "Quarterly figures attached.");
    expectOpensOnlyFor(bodyContainer, everyone());

    // The clear file is removed and only its .qrn container remains, so exactly two attachments
    // are left.
    EXPECT_EQ(attachmentNamed(*sent, "report.doc"), nullptr);
    auto file = attachmentNamed(*sent, "report.doc.qrn");
    ASSERT_NE(file, nullptr);
    const Bytes fileContainer = file->props.binary(PR_ATTACH_DATA_BIN).value();
    EXPECT_EQ(openAs(fileContainer, kBob.id), "report contents");
    expectOpensOnlyFor(fileContainer, everyone());
    EXPECT_EQ(sent->attachments.size(), 2u);

    // A clean send shows no boxes and leaves nothing in the temporary folder. OnSubmitComplete has
    // reset submitting to 0.
    EXPECT_THAT(ui_->messageBoxes(), IsEmpty());
    EXPECT_THAT(leftInTmp(), IsEmpty());
    EXPECT_EQ(CurrentAddin().state.submitting, 0);
}

TEST_F(EncryptOnSend, SavingADraftChangesNothing) {
    plainMessage();
    // A draft save does not pass through OnSubmit, so OnWriteComplete returns early and the
    // message keeps its clear body and single file.
    ASSERT_TRUE(host_.saveDraft(*window_));
    EXPECT_EQ(message().body(), "Quarterly figures attached.");
    EXPECT_NE(attachmentNamed(message(), "report.doc"), nullptr);
    EXPECT_EQ(message().attachments.size(), 1u);
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(EncryptOnSend, WithoutEncryptionTheMessageGoesAsItIs) {
    plainMessage();
    // With encrypt off and no per-message options, OnWriteComplete returns before touching
    // anything.
    CurrentAddin().settings.options.encrypt = 0;
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(sent->body(), "Quarterly figures attached.");
}

TEST_F(EncryptOnSend, PerMessageOptionsAloneEncrypt) {
    plainMessage();
    MessageOptions& options = CurrentAddin().settings.options;
    options.encrypt = 0;
    // optionsSet 1 alone passes the early check in OnWriteComplete. body 0 then leaves the body
    // clear while the file is still encrypted, so no MessageB.qrn appears.
    options.optionsSet = 1;
    options.body = 0;  // attachments only
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(sent->body(), "Quarterly figures attached.");
    EXPECT_NE(attachmentNamed(*sent, "report.doc.qrn"), nullptr);
    EXPECT_EQ(attachmentNamed(*sent, "MessageB.qrn"), nullptr);
}

TEST_F(EncryptOnSend, PasswordOnlyWithoutAPasswordStopsTheSend) {
    plainMessage();
    // With boundToComputers 0 and no password asked for, Encrypt reaches the empty-password check
    // and aborts.
    CurrentAddin().settings.options.boundToComputers = 0;
    ui_->answer(ui::kAnswerOk, "A password is required to perform the encryption.");
    const auto result = send();
    EXPECT_FALSE(result.sent);
    // The abort comes from OnWriteComplete. The error box is owned by the compose window, and the
    // body stays untouched.
    EXPECT_EQ(result.stoppedAt, "OnWriteComplete");
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "You have selected to encrypt the email only using password. A password is required to perform the "
              "encryption.");
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui_->messageBoxes()[0].ownerCaption, "Untitled - Message");
    EXPECT_EQ(message().body(), "Quarterly figures attached.");
}

TEST_F(EncryptOnSend, PasswordOnlyContainersOpenWithThePasswordOnAnyComputer) {
    plainMessage();
    MessageOptions& options = CurrentAddin().settings.options;
    options.boundToComputers = 0;
    options.addPassword = 1;
    ui_->inDialog("Selvane - Enter Password", [](ui::DialogDriver& d) {
        // Field 1301 is the password and 1302 its confirmation. The padded entry still matches and
        // opens with "secret", so surrounding spaces are dropped before comparing and before use.
        d.type(1301, "  secret  ");
        d.type(1302, "secret");
        d.click(ui::kIdOk);
    });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    const Bytes container = attachmentNamed(*sent, "MessageB.qrn")->props.binary(PR_ATTACH_DATA_BIN).value();
    // kStranger has no computer binding, so only the password can open the container; a wrong
    // password must fail.
    EXPECT_EQ(openAs(container, kStranger, "secret"), "Quarterly figures attached.");
    EXPECT_FALSE(openAs(container, kStranger, "wrong"));
}

// The password dialog asks again until both fields agree; SKIP goes on without one.
TEST_F(EncryptOnSend, PasswordDialogLoop) {
    plainMessage();
    CurrentAddin().settings.options.addPassword = 1;
    std::vector<int> focusAtOpen;
    auto enter = [&focusAtOpen](std::string password, std::string confirmation) {
        return [&focusAtOpen, password, confirmation](ui::DialogDriver& d) {
            focusAtOpen.push_back(d.window().focus());
            if (!password.empty()) d.type(1301, password);
            if (!confirmation.empty()) d.type(1302, confirmation);
            d.click(ui::kIdOk);
        };
    };
    // Three bad rounds are scripted: both fields empty, confirmation missing, then a mismatch.
    // Each is answered with a warning box and the dialog opens again, and the fourth round
    // succeeds.
    ui_->inDialog("Selvane - Enter Password", enter("", ""))
        .answer(ui::kAnswerOk, "Please enter a password.")
        .inDialog("Selvane - Enter Password", enter("abc", ""))
        .answer(ui::kAnswerOk, "Please confirm the password you have entered.")
        .inDialog("Selvane - Enter Password", enter("", "abd"))
        .answer(ui::kAnswerOk, "The two passwords you entered do not match.")
        .inDialog("Selvane - Enter Password", [&focusAtOpen](ui::DialogDriver& d) {
            focusAtOpen.push_back(d.window().focus());
            // After the mismatch the password field is emptied as well, so both are typed again.
            EXPECT_EQ(d.window().text(1301), "");  // emptied after the mismatch
            d.type(1301, "abc");
            d.type(1302, "abc");
            d.click(ui::kIdOk);
        });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    // Focus starts on the password field except after the "confirm" warning, when it starts on the
    // confirmation field: 1301, 1301, 1302, 1301.
    EXPECT_EQ(focusAtOpen, (std::vector<int>{1301, 1301, 1302, 1301}));
    for (const auto& box : ui_->messageBoxes()) EXPECT_EQ(box.icon, ui::Icon::Warning);
    const Bytes container = attachmentNamed(*sent, "report.doc.qrn")->props.binary(PR_ATTACH_DATA_BIN).value();
    EXPECT_EQ(openAs(container, kAnn.id, "abc"), "report contents");
    // Once a password is set, Ann's identity alone no longer opens the container.
    EXPECT_FALSE(openAs(container, kAnn.id));
}

TEST_F(EncryptOnSend, PasswordDialogCancelAtOnceStopsSkipGoesOn) {
    plainMessage();
    CurrentAddin().settings.options.addPassword = 1;
    // Closing the dialog counts as a cancel, so the send stops without any box.
    ui_->inDialog("Selvane - Enter Password", [](ui::DialogDriver& d) { d.pressCloseBox(); });
    EXPECT_FALSE(send().sent);
    EXPECT_THAT(ui_->messageBoxes(), IsEmpty());

    // Button 1303 is the skip: the send goes on with no password, and Ann's identity alone opens
    // the file.
    ui_->inDialog("Selvane - Enter Password", [](ui::DialogDriver& d) { d.click(1303); });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    const Bytes container = attachmentNamed(*sent, "report.doc.qrn")->props.binary(PR_ATTACH_DATA_BIN).value();
    EXPECT_EQ(openAs(container, kAnn.id), "report contents");
}

TEST_F(EncryptOnSend, AttachmentNamedMessageBodyIsRefused) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("hello");
    // The short name looks harmless, but the third argument is the long name, which contains
    // "MessageBody" and causes the refusal.
    message().addFileAttachment("MESSAG~1.DOC", bytes("x"), "MessageBody notes.doc");
    ui_->answer(ui::kAnswerOk);
    EXPECT_FALSE(send().sent);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "No attachment name can contain 'MessageBody'.\n Please delete/re-name this attachment and try again.");
    // This refusal box has no icon. The body stays clear and the scratch folder is still removed
    // after the abort.
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::None);
    EXPECT_EQ(message().body(), "hello");
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(EncryptOnSend, ResendReplacesTheEarlierBodyAttachment) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("second thoughts");
    // An earlier body container already on the message is replaced, not kept beside the new one,
    // leaving exactly one attachment.
    message().addFileAttachment("MessageB.qrn", bytes("old container"), "MessageBody.txt.qrn");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    ASSERT_EQ(sent->attachments.size(), 1u);
    const Bytes container = attachmentNamed(*sent, "MessageB.qrn")->props.binary(PR_ATTACH_DATA_BIN).value();
    EXPECT_EQ(openAs(container, kAnn.id), "second thoughts");
}

TEST_F(EncryptOnSend, PreEncryptedAttachmentIsKeptAfterContinueAndAskedOnce) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("see both");
    message().addFileAttachment("report.qrn", bytes("already a container"));
    message().addFileAttachment("old.qrn", bytes("another one"));
    message().addFileAttachment("notes.txt", bytes("notes"));
    // Two pre-encrypted files still raise the question only once, and control 1202 stays hidden in
    // this dialog.
    ui_->inDialog("Selvane - Encrypted Email / Attachment Found", [](ui::DialogDriver& d) {
        EXPECT_FALSE(d.window().isVisible(1202));
        d.click(ui::kIdOk);
    });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(ui_->dialogsShown().size(), 1u);
    // After Continue, existing containers keep their exact bytes, while the clear file and the
    // body are encrypted as usual.
    EXPECT_EQ(attachmentNamed(*sent, "report.qrn")->props.binary(PR_ATTACH_DATA_BIN), bytes("already a container"));
    EXPECT_EQ(attachmentNamed(*sent, "old.qrn")->props.binary(PR_ATTACH_DATA_BIN), bytes("another one"));
    EXPECT_EQ(openAs(dataOf("notes.txt.qrn"), kAnn.id), "notes");
    EXPECT_EQ(openAs(dataOf("MessageB.qrn"), kAnn.id), "see both");
}

TEST_F(EncryptOnSend, PreEncryptedCancelStopsTheSendAndAsksAgainNextTime) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().addFileAttachment("report.qrn", bytes("c"));
    // Cancel stops this send without an error box. The choice is not remembered, so the second
    // send asks again and goes through.
    ui_->inDialog("Selvane - Encrypted Email / Attachment Found", [](ui::DialogDriver& d) { d.click(ui::kIdCancel); })
        .inDialog("Selvane - Encrypted Email / Attachment Found", [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    EXPECT_FALSE(send().sent);
    EXPECT_THAT(ui_->messageBoxes(), IsEmpty());
    EXPECT_TRUE(send().sent);
}

// A forwarded encrypted message attached as an item: processed one level
// down, its encrypted body attachment asks the question and its body stays.
TEST_F(EncryptOnSend, EmbeddedEncryptedMessageAtLevelTwo) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("forwarding this");
    std::shared_ptr<MessageData> inner = message().addEmbeddedMessage("FW: figures");
    inner->setBody(kEncryptedNotice);
    inner->addFileAttachment("MessageB.qrn", bytes("inner container"), "MessageBody.txt.qrn");
    inner->addFileAttachment("chart.xls", bytes("chart"));
    ui_->inDialog("Selvane - Encrypted Email / Attachment Found", [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);

    // The inner body was already the notice with its container, so both are kept as they were. Its
    // clear chart is still encrypted and opens for the sender.
    EXPECT_EQ(inner->body(), kEncryptedNotice);
    EXPECT_EQ(attachmentNamed(*inner, "MessageB.qrn")->props.binary(PR_ATTACH_DATA_BIN), bytes("inner container"));
    auto chart = attachmentNamed(*inner, "chart.xls.qrn");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(openAs(chart->props.binary(PR_ATTACH_DATA_BIN).value(), senderId()), "chart");
    EXPECT_EQ(openAs(dataOf("MessageB.qrn"), kAnn.id), "forwarding this");
}

TEST_F(EncryptOnSend, EmbeddedMessageBodyIsEncryptedOneLevelDown) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().setBody("outer");
    std::shared_ptr<MessageData> inner = message().addEmbeddedMessage("inner");
    inner->setBody("inner text");
    ASSERT_TRUE(send().sent);
    // A plain inner body is handled like the outer one: the notice replaces it and a MessageB.qrn
    // is added inside the embedded message.
    EXPECT_EQ(inner->body(), kEncryptedNotice);
    auto innerBody = attachmentNamed(*inner, "MessageB.qrn");
    ASSERT_NE(innerBody, nullptr);
    EXPECT_EQ(openAs(innerBody->props.binary(PR_ATTACH_DATA_BIN).value(), kAnn.id), "inner text");
}

TEST_F(EncryptOnSend, RichTextBodyIsEncryptedAsRtfAndCleared) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    const std::string rtf = "{\\rtf1\\ansi Secret plans\\par}";
    message().setRtfBody(rtf);
    message().setBody("Secret plans");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    auto body = attachmentNamed(*sent, "MessageB.qrn");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->props.string(PR_ATTACH_LONG_FILENAME), "MessageBody.rtf.qrn");
    // The container holds the raw RTF under a .rtf long name. Whatever RTF is left on the message
    // no longer contains the text.
    EXPECT_EQ(openAs(body->props.binary(PR_ATTACH_DATA_BIN).value(), kAnn.id), rtf);
    EXPECT_EQ(sent->body(), kEncryptedNotice);
    const std::optional<std::string> left = sent->rtfBody();
    EXPECT_TRUE(!left || left->find("Secret") == std::string::npos);
}

TEST_F(EncryptOnSend, TwoByteRichTextCountsAsText) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    // A two-byte RTF body counts as no rich text, so the plain body is encrypted under a .txt
    // name.
    message().setRtfBody("{}");
    message().setBody("plain words");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    auto body = attachmentNamed(*sent, "MessageB.qrn");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->props.string(PR_ATTACH_LONG_FILENAME), "MessageBody.txt.qrn");
    EXPECT_EQ(openAs(body->props.binary(PR_ATTACH_DATA_BIN).value(), kAnn.id), "plain words");
}

// An HTML body: its markup test decides whether it counts as HTML; either way
// no plain copy of it stays in the message.
TEST_F(EncryptOnSend, HtmlBodies) {
    struct Case {
        std::string html;
    };
    // The second case checks that the body-tag test ignores letter case.
    for (const Case& c : {Case{"<html><body>Hidden</body></html>"}, Case{"<html><Body>Hidden</Body></html>"}}) {
        SCOPED_TRACE(c.html);
        compose();
        message().addRecipient(MAPI_TO, "Ann", kAnn.email);
        message().setHtmlBody(c.html);
        const std::shared_ptr<MessageData> sent = window_->message();
        ASSERT_TRUE(send().sent);
        auto body = attachmentNamed(*sent, "MessageB.qrn");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->props.string(PR_ATTACH_LONG_FILENAME), "MessageBody.html.qrn");
        EXPECT_EQ(openAs(body->props.binary(PR_ATTACH_DATA_BIN).value(), kAnn.id), c.html);
        // The HTML property itself is removed, not only the plain body.
        EXPECT_FALSE(sent->htmlBody());
        EXPECT_EQ(sent->body(), kEncryptedNotice);
    }
}

TEST_F(EncryptOnSend, OleObjectStreamsAreEncryptedInPlace) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    // Of the four streams, only CONTENTS and \1CompObj end up encrypted, and CONTENTS opens only
    // for Ann and the sender. \1Ole and RichEditFlags keep their bytes.
    auto& ole = message().addOleAttachment("Picture", {{"CONTENTS", bytes("picture bytes")},
                                                       {"\1Ole", bytes("ole header")},
                                                       {"\1CompObj", bytes("comp obj")},
                                                       {"RichEditFlags", bytes("flags")}});
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(ole.storage->streamContents("\1Ole"), bytes("ole header"));
    EXPECT_EQ(ole.storage->streamContents("RichEditFlags"), bytes("flags"));
    const Bytes contents = ole.storage->streamContents("CONTENTS").value();
    EXPECT_EQ(openAs(contents, kAnn.id), "picture bytes");
    expectOpensOnlyFor(contents, {kAnn.id, senderId()});
    EXPECT_EQ(openAs(ole.storage->streamContents("\1CompObj").value(), senderId()), "comp obj");
}

TEST_F(EncryptOnSend, DistributionListMembersBecomeRecipients) {
    auto& book = host_.mailbox().addressBook;
    // At send time the list is expanded into its members. Each becomes an SMTP To recipient whose
    // display name is its address.
    const ULONG ann = book.addMailUser("Ann Archer", kAnn.email).id;
    const ULONG bob = book.addMailUser("Bob Baker", kBob.email).id;
    const auto& team = book.addDistList("Team", {ann, bob});
    compose();
    message().addRecipientFrom(team, MAPI_TO);
    message().setBody("team news");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);

    std::vector<std::string> recipients;
    for (const auto& recipient : sent->recipients) {
        recipients.push_back(recipient.props.string(PR_DISPLAY_NAME).value_or(""));
        EXPECT_EQ(recipient.props.string(PR_ADDRTYPE), "SMTP");
        EXPECT_EQ(recipient.props.number(PR_RECIPIENT_TYPE), static_cast<LONG>(MAPI_TO));
    }
    EXPECT_EQ(recipients, (std::vector<std::string>{kAnn.email, kBob.email}));
    expectOpensOnlyFor(dataOf("MessageB.qrn"), everyone());
}

TEST_F(EncryptOnSend, NobodyMatchedAndNobodyToAskSendsUnchanged) {
    compose();
    auto& nameless = message().addRecipient(MAPI_TO, "x", "x@example.com");
    // Without PR_OBJECT_TYPE the recipient is neither matched nor offered as unresolved. Encrypt
    // therefore finds no contacts and returns S_FALSE, and the message goes unchanged.
    nameless.props.erase(PR_OBJECT_TYPE);
    message().setBody("as it is");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(sent->body(), "as it is");
}

TEST_F(EncryptOnSend, OnlyUnresolvedRecipientsStopTheSend) {
    compose();
    message().addRecipient(MAPI_TO, "Carol", "carol@example.com");
    message().setBody("hello");
    ui_->inDialog("Selvane - Unresolved Contacts", [](ui::DialogDriver& d) {
        // With nobody resolved, kSendTobrin is shown and kYesAndSend is hidden. kSecondCancel
        // stops the send and leaves the body and recipients as they were.
        EXPECT_TRUE(d.window().isVisible(CUnresolvedContacts::kSendTobrin));
        EXPECT_FALSE(d.window().isVisible(CUnresolvedContacts::kYesAndSend));
        d.click(CUnresolvedContacts::kSecondCancel);
    });
    EXPECT_FALSE(send().sent);
    EXPECT_EQ(message().body(), "hello");
    EXPECT_EQ(message().recipients.size(), 1u);
}

TEST_F(EncryptOnSend, UnresolvedRecipientDroppedAndTheRestEncrypted) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    message().addRecipient(MAPI_TO, "Carol", "carol@example.com");
    message().setBody("for Ann only");
    ui_->inDialog("Selvane - Unresolved Contacts",
                  [](ui::DialogDriver& d) { d.click(CUnresolvedContacts::kYesNoSend); });
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    ASSERT_EQ(sent->recipients.size(), 1u);
    EXPECT_EQ(sent->recipients[0].props.string(PR_EMAIL_ADDRESS), kAnn.email);
    expectOpensOnlyFor(dataOf("MessageB.qrn"), {kAnn.id, senderId()});
}

TEST_F(EncryptOnSend, ReferenceAttachmentsAreRefused) {
    // Each reference method, and method 9, is refused with its own code in a warning box.
    const std::vector<std::pair<LONG, std::string>> cases = {
        {ATTACH_BY_REFERENCE, "201.3.2"}, {ATTACH_BY_REF_RESOLVE, "201.3.3"}, {ATTACH_BY_REF_ONLY, "201.3.4"},
        {9, "201.3.5"}};
    for (const auto& [method, code] : cases) {
        SCOPED_TRACE(code);
        compose();
        message().addRecipient(MAPI_TO, "Ann", kAnn.email);
        message().addReferenceAttachment(method, "/srv/share/plan.doc");
        ui_->answer(ui::kAnswerOk);
        EXPECT_FALSE(send().sent);
        ASSERT_FALSE(ui_->messageBoxes().empty());
        EXPECT_EQ(ui_->messageBoxes().back().text,
                  "An Error occurred while encrypting email. Selvane failed to encrypt attachment(s). Error " + code);
        EXPECT_EQ(ui_->messageBoxes().back().icon, ui::Icon::Warning);
        // The window is closed so that the next case composes a fresh message.
        host_.closeWindow(*window_);
    }
}

TEST_F(EncryptOnSend, AttachmentNamesAreReducedToBaseNames) {
    compose();
    message().addRecipient(MAPI_TO, "Ann", kAnn.email);
    // A long name with parent-folder steps is cut to its base name, so the container is named
    // evil.txt.qrn and nothing is left in the temporary folder.
    message().addFileAttachment("x", bytes("escape"), "../../evil.txt");
    const std::shared_ptr<MessageData> sent = window_->message();
    ASSERT_TRUE(send().sent);
    EXPECT_EQ(openAs(attachmentNamed(*sent, "evil.txt.qrn")->props.binary(PR_ATTACH_DATA_BIN).value(), kAnn.id),
              "escape");
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(EncryptOnSend, ReplyOrForwardWarningForAnEncryptedMessage) {
    auto main = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox));
    // The notice is found even when other text comes before it.
    main->setBody(std::string("Hi. ") + kEncryptedNotice);
    outlook::host::Window& read = host_.openRead(main);
    ui_->answer(ui::kAnswerNo, "You are replying to an encrypted email.")
        .answer(ui::kAnswerYes, "You are forwarding an encrypted email.");
    // With 10 the body is checked: a reply answered No is refused, while a forward answered Yes
    // goes on.
    EXPECT_FALSE(ConfirmReplyOrForward(read.callback(), EECMDID_ComposeReply, 10, 1, nullptr));
    EXPECT_TRUE(ConfirmReplyOrForward(read.callback(), EECMDID_ComposeForward, 10, 1, nullptr));
    ASSERT_EQ(ui_->messageBoxes().size(), 2u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "You are replying to an encrypted email. You will loose the email trail if you reply to an encrypted "
              "email.\nPlease decrypt the email and then reply.\n\n Continue sending email?");
    EXPECT_EQ(ui_->messageBoxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    // Outlook 2003 with automatic decryption: only the decrypted copy counts.
    EXPECT_TRUE(ConfirmReplyOrForward(read.callback(), EECMDID_ComposeReply, 11, 1, nullptr));
    const std::string cached = "You have been sent a message that has been encrypted by Selvane. x";
    ui_->answer(ui::kAnswerYes);
    // The cached copy carries the notice, so the question is asked and Yes lets the reply go.
    EXPECT_TRUE(ConfirmReplyOrForward(read.callback(), EECMDID_ComposeReply, 11, 1, &cached));
    main->setBody("ordinary");
    // A body without the notice raises no question, and by now every scripted answer has been
    // used.
    EXPECT_TRUE(ConfirmReplyOrForward(read.callback(), EECMDID_ComposeReply, 10, 1, nullptr));
    EXPECT_EQ(ui_->pending(), 0u);
}

TEST_F(EncryptOnSend, ReplyWarningReadsTheSelectedMessageOfTheMainWindow) {
    auto& store = host_.mailbox().store;
    auto encrypted = store.createMessage(*store.folder(outlook::host::kInbox));
    encrypted->setBody(kEncryptedNotice);
    outlook::host::Window& main = host_.openMainWindow();
    host_.select(main, {encrypted});
    ui_->answer(ui::kAnswerNo, "You are forwarding an encrypted email.");
    // From the main window the selected message is what gets checked. Answering No refuses the
    // forward after exactly one box.
    EXPECT_FALSE(ConfirmReplyOrForward(main.callback(), EECMDID_ComposeForward, 10, 0, nullptr));
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
}

}  // namespace
}  // namespace selvane::mailsend::testing
