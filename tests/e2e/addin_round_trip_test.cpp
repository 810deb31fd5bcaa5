// Ada sends an encrypted message with a password from the mail program to
// Ann; the add-in decrypts what went out back to the original, and Ann, on
// her computer, opens every container of the message with tobrin and the
// password.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "host_session.h"
#include "outlook_user.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::e2e {
namespace {

namespace fs = std::filesystem;
namespace host = outlook::host;
using platform::testing::ReadFileContent;

constexpr const char* kPassword = "c0rrect-h0rse";
// The body contains "Quarterly", the word later searched for to show that no plaintext went out.
constexpr const char* kRichText =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Quarterly figures, see the \\b attached\\b0  "
    "files.\\par Ada\\par }";

// A fixed seed gives the same bytes on every run; each byte is the low eight bits of one generator
// output.
host::Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    host::Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Copies byte for byte, zero bytes included, so attachments compare as strings.
std::string Text(const host::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// File attachments of a message by name.
std::map<std::string, std::string> FilesOf(const host::MessageData& message) {
    std::map<std::string, std::string> files;
    for (const auto& attachment : message.attachmentList()) {
        // Keyed by file name, so an attachment without a name is keyed by the empty string and a
        // later attachment replaces an earlier one with the same name; missing data counts as
        // empty.
        files[attachment->props.string(PR_ATTACH_FILENAME).value_or("")] =
            Text(attachment->props.binary(PR_ATTACH_DATA_BIN).value_or(host::Bytes{}));
    }
    return files;
}

TEST(EndToEnd, AddinEncryptsOnSendDecryptsToTheOriginalAndEachContainerOpensWithTobrin) {
    UserHome ann("ann-notebook-a1b2c3d4e5f60718");
    ann.installSuite({"tobrin"});
    OutlookUser ada("ada-laptop-0123456789abcdef");
    // The ids must differ, so the recipient's id in the sender's book is not the sender's own.
    ASSERT_NE(ann.computerId(), ada.home.computerId());
    WriteFile(ada.home.addressBook(), "Ann,Archer,ann@example.com," + ann.computerId() + ",Office\n");
    ada.storeDefault("DefaultEncrypt", "TRUE");
    ada.storeDefault("DefaultDecrypt", "FALSE");
    ada.storeDefault("ShowEncryptWarning", "FALSE");
    ada.storeDefault("DisplayPwd", "TRUE");
    host::Window& main = ada.outlook.openMainWindow();

    // Besides the multi-chunk file, one file holds a CR LF and a zero byte, and one is empty.
    const std::map<std::string, host::Bytes> attachments{
        {"figures.xls", RandomBytes(300 * 1024 + 3, 7)},  // several chunks
        {"minutes.txt", host::Bytes{'o', 'k', '\r', '\n', 0, 'x'}},
        {"empty.dat", host::Bytes{}},
    };
    // A new message as the user starts one, from the main window.
    host::Window* compose = ada.outlook.doCommand(main, EECMDID_ComposeNew).opened;
    ASSERT_NE(compose, nullptr);
    ASSERT_TRUE(compose->extensionInstalled());
    const std::shared_ptr<host::MessageData> message = compose->message();
    message->props.setString(PR_SUBJECT, "Figures");
    message->setRtfBody(kRichText);
    message->addRecipient(MAPI_TO, "Ann Archer", "ann@example.com");
    for (const auto& [name, data] : attachments) message->addFileAttachment(name, data);
    // Set up before the send, this handler types the password into both fields and presses OK.
    ada.ui->inDialog("Selvane - Enter Password", [](ui::DialogDriver& d) {
        d.type(1301, kPassword);
        d.type(1302, kPassword);
        d.click(ui::kIdOk);
    });
    const host::SendResult sent = ada.outlook.send(*compose);
    ASSERT_TRUE(sent.sent) << sent.stoppedAt;

    // What went out: containers only, one for the body and one per file.
    const std::map<std::string, std::string> containers = FilesOf(*message);
    // One container per file plus one for the body, so 3 files give 4.
    ASSERT_EQ(containers.size(), attachments.size() + 1);
    for (const auto& [name, bytes] : containers) {
        EXPECT_TRUE(name.ends_with(".qrn")) << name;
        EXPECT_EQ(bytes.find("Quarterly"), std::string::npos) << name;
    }
    EXPECT_EQ(message->rtfBody().value_or("").find("Quarterly"), std::string::npos);

    // The sender's add-in restores the message.
    ada.ui->inDialog("Selvane - Password Protected Email", [](ui::DialogDriver& d) {
        d.type(1002, kPassword);
        d.click(ui::kIdOk);
    });
    ada.outlook.select(main, {message});
    // Runs the command found by its menu text on the selected message; the dialog handler set up
    // above supplies the password.
    EXPECT_EQ(ada.outlook.doCommand(main, mailward::testing::CommandId(main, "&Decrypt")).extensionResult, S_OK);
    EXPECT_EQ(message->rtfBody(), kRichText);
    std::map<std::string, std::string> originals;
    for (const auto& [name, data] : attachments) originals[name] = Text(data);
    ExpectSameFiles(FilesOf(*message), originals);
    // Every scripted dialog was used, no message box appeared, and the sender's temporary folder
    // is empty.
    EXPECT_EQ(ada.ui->pending(), 0u);
    EXPECT_TRUE(ada.ui->messageBoxes().empty());
    EXPECT_TRUE(fs::is_empty(ada.home.tmp()));

    // Ann opens each container she received, each with a tobrin of its own.
    std::vector<std::unique_ptr<ScriptedRun>> runs;
    for (const auto& [name, bytes] : containers) {
        const std::string saved = ann.path("home/Mail/" + name);
        WriteFile(saved, bytes);
        // Each run gets the saved container as its argument and a script that answers the password
        // dialog, and logs under a name per container.
        runs.push_back(std::make_unique<ScriptedRun>(ann, "tobrin", std::vector<std::string>{saved},
                                                     "dialog \"Tobrin - Password Protected File\"\n"
                                                     "  type 1201 \"" + std::string(kPassword) + "\"\n"
                                                     "  click \"OK\"\n",
                                                     "tobrin-" + name));
    }
    // Each run must exit with 0; otherwise its log is shown.
    for (auto& run : runs) EXPECT_EQ(run->wait(), 0) << run->log();
    std::map<std::string, std::string> expected;
    for (const auto& [name, content] : originals) {
        // Opened copies are named by FirstCopyName from each original's name and extension, and
        // the body opens to a file named from MessageB with .rtf that holds the RTF text.
        expected[FirstCopyName(name, fs::path(name).extension())] = content;
    }
    expected[FirstCopyName("MessageB", ".rtf")] = kRichText;
    ExpectSameFiles(FolderContent(ann.opened()), expected);
    EXPECT_TRUE(fs::is_empty(ann.tmp())) << "decrypted copies left behind";
}

}  // namespace
}  // namespace selvane::e2e
