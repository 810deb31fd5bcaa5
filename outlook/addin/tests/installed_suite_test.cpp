// libMailward.so and libSelvane_API.so copied into a folder of their own, as
// an installed suite has them, and driven by the Outlook stand-in: the SDK
// beside the add-in reads this test's address book and invitation template.
// What the add-in sends is checked with the engine as this computer and as
// the recipient's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host_session.h"
#include "selvane/engine/engine.h"
#include "selvane/outlook/host/environment.h"
#include "selvane/outlook/host/host.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::mailward {
namespace {

namespace fs = std::filesystem;
namespace host = outlook::host;
using host::Bytes;
using platform::testing::ScopedEnv;
using platform::testing::ScratchFolder;
using testing::CommandId;

// The body an encrypted send leaves in the message. The reply test also delivers it to stand for
// an encrypted mail.
constexpr const char* kNotice =
    "You have been sent a message that has been encrypted by Selvane. To decrypt, please select the "
    "'Selvane Decrypt' icon from Outlook or double-click on the attached qrn file(s).";
// Ann's id is written into the test's address book. The stranger's id appears nowhere, so
// containers must not open for it.
constexpr const char* kAnnId = "a1a1a1";
constexpr const char* kStrangerId = "c3c3c3";

void WriteFile(const fs::path& path, const std::string& content) {
    // Binary and truncating, so the file holds exactly the given bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// One copy per process: once loaded, the SDK stays loaded from its folder.
const std::string& SuiteFolder() {
    // Static locals make one folder and one copy per process. The lambda runs only on the first
    // call.
    static ScratchFolder folder;
    static const bool copied = [] {
        for (const char* name : {"libMailward.so", "libSelvane_API.so"}) {
            fs::copy_file(fs::path(SELVANE_SUITE_DIR) / name, fs::path(folder.path()) / name,
                          fs::copy_options::overwrite_existing);
        }
        return true;
    }();
    // The flag is kept only to make the copy happen. This cast uses it so it is not reported as
    // unused.
    static_cast<void>(copied);
    return folder.path();
}

// The document in a container, opened as the computer `hostId` (this
// computer when none); nothing when it does not open.
std::optional<std::string> OpenAs(const Bytes& container, std::optional<std::string> hostId = std::nullopt) {
    std::vector<std::uint8_t> document;
    engine::DecryptOptions options;
    // An empty id leaves the engine to open the container as this computer.
    options.hostIdText = std::move(hostId);
    // Any engine result other than kOk counts as "does not open".
    if (engine::decryptBuffer(container, document, options) != engine::kOk) return std::nullopt;
    return std::string(document.begin(), document.end());
}

class InstalledSuite : public ::testing::Test {
protected:
    InstalledSuite() {
        fs::create_directories(tmp);
        EXPECT_TRUE(host::installOutlook(folder.path(), "11.0.5608.0"));
        host::setEditorPreference("11.0", 0x00020000);  // Outlook's own editor
        // One address-book line, in the same comma-separated layout as the contact file checked
        // below: names, address, Ann's host id and location.
        WriteFile(fs::path(suite) / "AddressBook.QRNA", std::string("Ann,Archer,ann@example.com,") + kAnnId +
                                                                    ",Office\n");
        // The suite folder is shared by every test in the process, so a template written by an
        // earlier test is removed here.
        fs::remove(fs::path(suite) / "SendTobrinEmail.txt");
        std::string error;
        EXPECT_TRUE(outlook.loadExtension(suite + "/libMailward.so", &error)) << error;
    }
    ~InstalledSuite() override { EXPECT_EQ(ui->pending(), 0u); }

    static void StoreDefault(const char* name, const char* value) {
        testing::StoreSetting(testing::kDefaultsKey, name, value);
    }
    std::vector<platform::testing::RecordedCall> mailsSent() const {
        std::vector<platform::testing::RecordedCall> mails;
        for (auto& call : platform::testing::ReadCallRecords(mapiRecord)) {
            // Only mail sends are kept from the recording. Other recorded calls are dropped.
            if (call.name == "MAPISendMail") mails.push_back(std::move(call));
        }
        return mails;
    }
    std::vector<std::string> leftInTmp() const {
        std::vector<std::string> left;
        // Every file or folder still under TMP. The tests expect none, so every scratch file a
        // send makes must be cleaned up.
        for (const auto& entry : fs::recursive_directory_iterator(tmp)) left.push_back(entry.path());
        return left;
    }

    // A message to Ann with a body and a file, sent from a compose window with
    // encryption on; the message as it went out, or null when it did not.
    std::shared_ptr<host::MessageData> sendEncrypted() {
        // Both values are stored before the compose window opens, since its state is set when the
        // add-in installs there.
        StoreDefault("DefaultEncrypt", "TRUE");
        StoreDefault("ShowEncryptWarning", "FALSE");
        host::Window& compose = outlook.openCompose();
        EXPECT_TRUE(compose.extensionInstalled());
        return sendToAnn(compose);
    }
    std::shared_ptr<host::MessageData> sendToAnn(host::Window& compose) {
        const std::shared_ptr<host::MessageData> message = compose.message();
        message->props.setString(PR_SUBJECT, "Figures");
        message->setBody(kBody);
        message->addRecipient(MAPI_TO, "Ann Archer", "ann@example.com");
        message->addFileAttachment("report.doc", Bytes(kReport.begin(), kReport.end()));
        const host::SendResult sent = outlook.send(compose);
        // stoppedAt says where the send was stopped when it did not go out.
        EXPECT_TRUE(sent.sent) << sent.stoppedAt;
        return sent.sent ? message : nullptr;
    }

    static constexpr const char* kBody = "Quarterly figures attached.";
    // The explicit length keeps the embedded NUL and the 0xff byte: 6 + 1 + 8 + 1 = 16 bytes.
    static inline const std::string kReport{"report\0contents\xff", 16};

    // Made before TMP points into this test's folder.
    const std::string suite = SuiteFolder();
    ScratchFolder folder;
    const std::string tmp = folder.File("tmp");
    const std::string mapiRecord = folder.File("mapi.record");
    ScopedEnv registry{"SELVANE_REGISTRY_DIR", folder.File("registry")};
    ScopedEnv semaphores{"SELVANE_SEMAPHORE_SCOPE", testing::NextSemaphoreScope()};
    ScopedEnv tmpEnv{"TMP", tmp};
    // The mail library is swapped for one that records each call into the record file.
    ScopedEnv mapiLibrary{"SELVANE_MAPI_LIBRARY", SELVANE_MAPI_RECORDING_LIBRARY};
    ScopedEnv mapiRecordEnv{"SELVANE_MAPI_RECORD", mapiRecord};
    ui::ScopedHeadlessUi ui;
    host::OutlookHost outlook;
};

TEST_F(InstalledSuite, EncryptedSendCarriesContainersForTheRecipientAndThisComputer) {
    outlook.openMainWindow();
    const std::shared_ptr<host::MessageData> message = sendEncrypted();
    ASSERT_NE(message, nullptr);

    // The body is replaced by the notice, while the subject is left as written.
    EXPECT_EQ(message->body(), kNotice);
    EXPECT_EQ(message->props.string(PR_SUBJECT), "Figures");
    struct Expected {
        const char* name;
        std::string document;
    };
    // The body goes out as its own container named MessageB.qrn, and each file as its name plus
    // ".qrn".
    const std::vector<Expected> expected{{"MessageB.qrn", kBody}, {"report.doc.qrn", kReport}};
    ASSERT_EQ(message->attachmentList().size(), expected.size());
    for (const Expected& e : expected) {
        std::shared_ptr<host::AttachmentData> found;
        for (const auto& attachment : message->attachmentList()) {
            if (attachment->props.string(PR_ATTACH_FILENAME) == e.name) found = attachment;
        }
        ASSERT_NE(found, nullptr) << e.name;
        const Bytes container = found->props.binary(PR_ATTACH_DATA_BIN).value_or(Bytes{});
        // Each container opens on this computer and on Ann's, the one recipient found in the
        // address book, but for no one else.
        EXPECT_EQ(OpenAs(container), e.document) << e.name << " on this computer";
        EXPECT_EQ(OpenAs(container, kAnnId), e.document) << e.name << " on Ann's computer";
        EXPECT_EQ(OpenAs(container, kStrangerId), std::nullopt) << e.name << " opens for a stranger";
    }
    EXPECT_TRUE(ui->messageBoxes().empty());
    EXPECT_TRUE(leftInTmp().empty());
}

// With Word as editor the send's dialogs belong to the top window, which is
// the compose window the user sent from; without one the send would stop.
TEST_F(InstalledSuite, WithWordAsEditorTheEncryptedSendGoesOut) {
    host::setEditorPreference("11.0", 0x00020001);
    StoreDefault("DefaultEncrypt", "FALSE");
    StoreDefault("ShowWordWarning", "FALSE");
    StoreDefault("ShowEncryptWarning", "FALSE");
    outlook.openMainWindow();
    host::Window& compose = outlook.openCompose();
    // DefaultEncrypt is off, so the Encrypt command turns encryption on for this window before the
    // send.
    EXPECT_EQ(outlook.doCommand(compose, CommandId(compose, "&Encrypt")).extensionResult, S_OK);
    const std::shared_ptr<host::MessageData> message = sendToAnn(compose);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->body(), kNotice);
    EXPECT_EQ(message->attachmentList().size(), 2u);
    EXPECT_TRUE(ui->messageBoxes().empty());
}

TEST_F(InstalledSuite, ReplyingToAnEncryptedMessageAsksFirst) {
    // Without automatic decryption the add-in reads the selected body itself.
    StoreDefault("DefaultEncrypt", "FALSE");
    // With automatic decryption off too, the selected message is not decrypted, and the add-in
    // must recognise the notice body itself.
    StoreDefault("DefaultDecrypt", "FALSE");
    host::Window& main = outlook.openMainWindow();
    // A delivered message whose body is the notice counts as encrypted.
    const auto encrypted = outlook.deliver([](host::MessageData& m) { m.setBody(kNotice); });
    outlook.select(main, {encrypted});

    struct Case {
        UINT command;
        int answer;
        const char* question;
        bool opens;
    };
    const std::vector<Case> cases{
        {EECMDID_ComposeReply, ui::kAnswerNo, "You are replying to an encrypted email.", false},
        {EECMDID_ComposeForward, ui::kAnswerNo, "You are forwarding an encrypted email.", false},
        {EECMDID_ComposeReplyAll, ui::kAnswerYes, "You are replying to an encrypted email.", true},
    };
    for (const Case& c : cases) {
        ui->answer(c.answer, c.question);
        const host::CommandResult result = outlook.doCommand(main, c.command);
        // A "No" leaves the command handled by the add-in with S_OK, so no window opens. "Yes"
        // returns S_FALSE and Outlook opens the reply.
        EXPECT_EQ(result.extensionResult, c.opens ? S_FALSE : S_OK) << c.command;
        EXPECT_EQ(result.opened != nullptr, c.opens) << c.command;
    }
    EXPECT_EQ(ui->messageBoxes().back().icon, ui::Icon::Warning);

    // A plain message: no question.
    const auto plain = outlook.deliver([](host::MessageData& m) { m.setBody("Lunch?"); });
    outlook.select(main, {plain});
    EXPECT_NE(outlook.doCommand(main, EECMDID_ComposeReply).opened, nullptr);
    // The plain message added no box: the count is still one per case.
    EXPECT_EQ(ui->messageBoxes().size(), cases.size());
}

TEST_F(InstalledSuite, ContactInformationAndInvitationGoToTheMailClient) {
    StoreDefault("DefaultEncrypt", "FALSE");
    StoreDefault("ShowContactInfoDlg", "FALSE");
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"SaveContactInfo", "TRUE"},
             {"ContactFName", "Ada"},
             {"ContactLName", "Lovelace"},
             {"ContactEmail", "ada@example.org"},
             {"ContactLocation", "Home"}}) {
        // The stored contact details are read by the contact-information command, and its dialog
        // is turned off above.
        testing::StoreSetting(testing::kContactInfoKey, name, value);
    }
    // The template in the suite folder becomes the invitation's note, as checked below.
    WriteFile(fs::path(suite) / "SendTobrinEmail.txt", "Install Tobrin, then send me your details.\n");
    host::Window& main = outlook.openMainWindow();
    ASSERT_TRUE(main.extensionInstalled());

    EXPECT_EQ(outlook.doCommand(main, CommandId(main, "Send Contact &Information")).extensionResult, S_OK);
    EXPECT_EQ(outlook.doCommand(main, CommandId(main, "Send &Tobrin")).extensionResult, S_OK);
    // Removed at once, so no later test in this process finds the template.
    fs::remove(fs::path(suite) / "SendTobrinEmail.txt");
    // Both mails went to another mail program, so the next compose window the
    // user opens is not theirs: with encryption on by default it starts encrypted.
    StoreDefault("DefaultEncrypt", "TRUE");
    StoreDefault("ShowEncryptWarning", "FALSE");
    host::Window& nextWindow = outlook.openCompose();
    outlook.initMenu(nextWindow);
    const UINT encrypt = CommandId(nextWindow, "&Encrypt");
    EXPECT_NE(GetMenuState(testing::AddinPopup(nextWindow), encrypt, MF_BYCOMMAND) & MF_CHECKED, 0u);

    const auto mails = mailsSent();
    ASSERT_EQ(mails.size(), 2u);
    const auto& contact = mails[0];
    // The subject is built from the stored first and last names. No recipient is filled in, so the
    // user picks one in the mail program.
    EXPECT_EQ(contact.Value("subject"), "Ada Lovelace's Information");
    EXPECT_EQ(contact.Value("recipient_count"), "0");
    // The file name joins first name, last name and location, then "Contact.qrnc".
    EXPECT_EQ(fs::path(contact.Value("file.path").value_or("")).filename(), "AdaLovelaceHomeContact.qrnc");
    // The file holds the stored names, address and location around this computer's host id.
    EXPECT_EQ(contact.Value("file.content"), "Ada,Lovelace,ada@example.org," + engine::hostIdText() + ",Home");
    const auto& invitation = mails[1];
    EXPECT_EQ(invitation.Value("subject"), "Information regarding the exchange of Encrypted Emails / Files");
    // The template beside the SDK library replaces the built-in text.
    EXPECT_EQ(invitation.Value("note"), "Install Tobrin, then send me your details.\n");
    EXPECT_EQ(invitation.Value("recipient_count"), "0");
    EXPECT_TRUE(leftInTmp().empty());
    EXPECT_TRUE(ui->messageBoxes().empty());
}

TEST_F(InstalledSuite, DecryptCommandRestoresWhatTheSendEncrypted) {
    struct Case {
        const char* version;
        ULONG major;
        bool richTextBody;  // Outlook 2002 and 2003 show a text body as rich text
    };
    // Outlook 2000 and 2003, each installed in turn before its own send.
    const std::vector<Case> cases{{"9.0.0.2711", 9, false}, {"11.0.5608.0", 11, true}};
    host::Window& main = outlook.openMainWindow();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(host::installOutlook(folder.path(), c.version));
        // The key uses the version's first four characters, for example "11.0.5608.0" gives
        // "11.0".
        host::setEditorPreference(std::string(c.version, 4), 0x00020000);
        outlook.setVersion(c.major, 0);
        const std::shared_ptr<host::MessageData> message = sendEncrypted();
        ASSERT_NE(message, nullptr);
        // Each round first checks that the send really went out encrypted.
        ASSERT_EQ(message->body(), kNotice);

        outlook.select(main, {message});
        EXPECT_EQ(outlook.doCommand(main, CommandId(main, "&Decrypt")).extensionResult, S_OK);

        // Outlook 2003 shows the restored text in the rich-text body, while Outlook 2000 gets it
        // back as the plain body.
        if (c.richTextBody) {
            EXPECT_NE(message->rtfBody().value_or("").find(kBody), std::string::npos);
        } else {
            EXPECT_EQ(message->body(), kBody);
        }
        const auto attachments = message->attachmentList();
        // Only the file attachment is left, and the body container is gone.
        ASSERT_EQ(attachments.size(), 1u);
        EXPECT_EQ(attachments[0]->props.string(PR_ATTACH_FILENAME), "report.doc");
        const Bytes data = attachments[0]->props.binary(PR_ATTACH_DATA_BIN).value_or(Bytes{});
        EXPECT_EQ(std::string(data.begin(), data.end()), kReport);
        // No name property of the restored attachment still carries the container suffix.
        for (ULONG tag : {PR_ATTACH_FILENAME, PR_ATTACH_LONG_FILENAME, PR_DISPLAY_NAME}) {
            EXPECT_EQ(attachments[0]->props.string(tag).value_or("").find(".qrn"), std::string::npos);
        }
        // The decrypted message is opened in a window of its own.
        EXPECT_EQ(outlook.mailbox().shownForms.size(), i + 1);
    }
    EXPECT_TRUE(ui->messageBoxes().empty());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(InstalledSuite, ReadWindowDecryptsOnlyWhenDefaultDecryptIsOn) {
    outlook.openMainWindow();
    for (const bool defaultDecrypt : {false, true}) {
        SCOPED_TRACE(defaultDecrypt);
        // Each round sends a new encrypted message before DefaultDecrypt is changed, so the send
        // itself is not affected.
        const std::shared_ptr<host::MessageData> message = sendEncrypted();
        ASSERT_NE(message, nullptr);
        StoreDefault("DefaultDecrypt", defaultDecrypt ? "TRUE" : "FALSE");
        ASSERT_TRUE(outlook.openRead(message).isOpen());
        const auto attachments = message->attachmentList();
        if (!defaultDecrypt) {
            // With DefaultDecrypt off, opening the read window leaves the notice and both
            // containers in place.
            EXPECT_EQ(message->body(), kNotice);
            EXPECT_EQ(attachments.size(), 2u);
            continue;
        }
        // With it on, opening the window restores the body into rich text and leaves one decrypted
        // attachment.
        EXPECT_NE(message->rtfBody().value_or("").find(kBody), std::string::npos);
        ASSERT_EQ(attachments.size(), 1u);
        const Bytes data = attachments[0]->props.binary(PR_ATTACH_DATA_BIN).value_or(Bytes{});
        EXPECT_EQ(std::string(data.begin(), data.end()), kReport);
    }
    EXPECT_TRUE(leftInTmp().empty());
}

}  // namespace
}  // namespace selvane::mailward
