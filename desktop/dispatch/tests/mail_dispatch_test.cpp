// Mail dispatch after Encrypt And Send: the message handed to the Simple MAPI
// library (the recording double), the fallback question and the SMTP dialog.
#include "selvane/dispatch/mail_dispatch.h"

#include <gtest/gtest.h>

#include "job_window_fixture.h"
#include "selvane/dispatch/container_list.h"
#include "selvane/dispatch/mail_texts.h"

namespace selvane::job::testing {
namespace {

using ui::kAnswerNo;
using ui::kAnswerOk;
using ui::kAnswerYes;

// Fixture with two contacts and a docs tree holding a.txt, sub/b.txt and an old container that the
// job skips. Tests queue UI answers, run the window, then read the recorded MAPI calls and the
// SMTP dialog calls.
class MailDispatchTest : public JobWindowTest {
protected:
    // a is docs/a.txt; out is the output folder, to which relative paths are appended directly.
    std::string a, b, out;

    void SetUp() override {
        addContact("Ada", "Lovelace", "ada@example.org", "1a2b3c");
        addContact("Bob", "Byte", "bob@example.org", "44ff");
        a = makeFile("docs/a.txt", "alpha");
        makeFile("docs/sub/b.txt", "beta");
        // An existing container in the input folder: the job skips it, which produces the one note
        // the first test counts.
        makeFile("docs/sub/old.qrn", "skipped");
        out = folder("out");
    }

    // Queues a job of the docs folder into the output folder for both
    // contacts, sent with Encrypt And Send; what dispatch shows comes next.
    void queueJob(bool deleteOriginals = false) {
        ui->inDialog("Selvane", [deleteOriginals](Driver& d) {
            d.click(Id::kAddFolder);
            if (deleteOriginals) d.click(Id::kDeleteOriginals);
            moveAllToRecipients(d);
            d.click(Id::kSelectOutput);
            d.click(Id::kBrowse);
            d.click(Id::kEncryptAndSend);
            EXPECT_EQ(d.window().itemCount(Id::kInputs), 0);  // reset after dispatch
            d.click(Id::kExit);
        });
        // Answers come in the order the dialogs appear: the folder to add, the note about the
        // skipped container, then the output folder.
        ui->chooseFolder(scratch.path() + "/docs").answer(kAnswerOk, "already been encrypted").chooseFolder(out);
    }
    // The sub-folder file comes first, in the order the folder scan yields the files.
    std::vector<std::string> expectedContainers() const { return {out + "sub/b.txt.qrn", out + "a.txt.qrn"}; }
    std::vector<std::string> names(const std::vector<pt::RecordedCall>& calls) const {
        std::vector<std::string> result;
        for (const auto& call : calls) result.push_back(call.name);
        return result;
    }
};

// Checks every field of the message handed to MAPISendMail, down to each recipient and attachment
// entry.
TEST_F(MailDispatchTest, DefaultClientGetsRecipientsAndContainers) {
    queueJob();
    runWindow();
    const auto calls = mapiCalls();
    ASSERT_EQ(names(calls), (std::vector<std::string>{"MAPILogon", "MAPISendMail", "MAPILogoff"}));
    const auto& logon = calls[0];
    EXPECT_EQ(logon.Value("flags"), "3");  // MAPI_LOGON_UI | MAPI_NEW_SESSION
    EXPECT_EQ(logon.Value("ui"), "0");
    EXPECT_FALSE(logon.Value("profile").has_value());
    EXPECT_FALSE(logon.Value("password").has_value());
    const auto& send = calls[1];
    EXPECT_EQ(send.Value("flags"), "8");  // MAPI_DIALOG
    // Send and logoff use the session handle that logon returned.
    EXPECT_EQ(send.Value("session"), calls[2].Value("session"));
    EXPECT_EQ(send.Value("subject"), "");
    EXPECT_EQ(send.Value("note"), "");
    EXPECT_FALSE(send.Value("message_type").has_value());
    EXPECT_EQ(send.Value("date_received"), "1991/03/23 12:00");
    EXPECT_FALSE(send.Value("conversation_id").has_value());
    EXPECT_EQ(send.Value("message_flags"), "1");  // MAPI_UNREAD
    EXPECT_EQ(send.Value("originator.class"), "0");
    EXPECT_EQ(send.Value("originator.name"), "ONE");
    EXPECT_FALSE(send.Value("originator.address").has_value());
    EXPECT_EQ(send.Value("recipient_count"), "2");
    using Values = std::vector<std::optional<std::string>>;
    EXPECT_EQ(send.Values("recipient.class"), (Values{"1", "1"}));
    EXPECT_EQ(send.Values("recipient.name"), (Values{"ada@example.org", "bob@example.org"}));
    EXPECT_EQ(send.Values("recipient.address"), (Values{"SMTP:ada@example.org", "SMTP:bob@example.org"}));
    EXPECT_EQ(send.Values("recipient.eid_size"), (Values{"0", "0"}));
    EXPECT_EQ(send.Value("file_count"), "2");
    const auto containers = expectedContainers();
    EXPECT_EQ(send.Values("file.path"), (Values{containers[0], containers[1]}));
    // Each file's position is the kNoPosition the message sets, read back as an unsigned 32-bit
    // number.
    EXPECT_EQ(send.Values("file.position"), (Values{"4294967295", "4294967295"}));
    EXPECT_EQ(send.Values("file.flags"), (Values{"0", "0"}));
    EXPECT_EQ(send.Values("file.name"), (Values{"", ""}));
    EXPECT_EQ(send.Values("file.type"), (Values{std::nullopt, std::nullopt}));
    // What was attached is a container the recipients open.
    EXPECT_EQ(open(containers[1], "44ff"), "alpha");
    EXPECT_TRUE(smtpCalls.empty());
    EXPECT_EQ(ui->messageBoxes().size(), 1u);  // only the note about the skipped container
}

// Deleting originals must not lose attachments: the same two containers are passed though a.txt is
// gone.
TEST_F(MailDispatchTest, ContainersOfDeletedOriginalsAreStillAttached) {
    queueJob(true);
    runWindow();
    EXPECT_FALSE(exists(a));
    const auto calls = mapiCalls();
    ASSERT_EQ(names(calls), (std::vector<std::string>{"MAPILogon", "MAPISendMail", "MAPILogoff"}));
    const auto containers = expectedContainers();
    EXPECT_EQ(calls[1].Values("file.path"), (std::vector<std::optional<std::string>>{containers[0], containers[1]}));
}

// Results of the client and what the user then sees.
struct ClientCase {
    const char* name;
    // What the recording library returns for logon and for send, set through environment
    // variables: a named result or a raw number.
    const char* logon;
    const char* sendMail;
    // When set, the case queues an answer to the question, and the last message box must be that
    // question.
    bool asked;          // the fallback question comes
    int answer;          // to the question
    bool smtp;           // the SMTP dialog opens
    std::vector<std::string> calls;
};

TEST_F(MailDispatchTest, FallbackQuestionFollowsTheClientsResult) {
    // A user-abort counts as sent, so no question comes. Any other send failure, or a failed
    // logon, brings the question, and a failed logon leaves MAPILogon as the only call.
    const ClientCase cases[] = {
        {"compose window closed unsent", "success", "user-abort", false, 0, false,
         {"MAPILogon", "MAPISendMail", "MAPILogoff"}},
        {"send failed, user takes the other way", "success", "failure", true, kAnswerYes, true,
         {"MAPILogon", "MAPISendMail", "MAPILogoff"}},
        {"send failed, user declines", "success", "17", true, kAnswerNo, false,
         {"MAPILogon", "MAPISendMail", "MAPILogoff"}},
        {"logon failed", "3", "success", true, kAnswerYes, true, {"MAPILogon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case recorded, since every case runs against the same files and
        // record.
        std::filesystem::remove(mapiRecord);
        smtpCalls.clear();
        pt::ScopedEnv logon("SELVANE_MAPI_LOGON_RESULT", std::string(c.logon));
        pt::ScopedEnv sendMail("SELVANE_MAPI_SENDMAIL_RESULT", std::string(c.sendMail));
        ui::ScopedHeadlessUi local;
        local->inDialog("Selvane", [](Driver& d) {
            d.click(Id::kAddFolder);
            moveAllToRecipients(d);
            d.click(Id::kEncryptAndSend);
            d.click(Id::kExit);
        });
        local->chooseFolder(scratch.path() + "/docs").answer(kAnswerOk, "already been encrypted");
        // The containers are there already from an earlier case: replace them.
        if (std::string(c.name) != cases[0].name)
            local->inDialog("Selvane", [](Driver& d) { d.click(CDlgFileExistWarning::kYesToAll); });
        // The answer is queued only when the question is expected; pending() below then shows that
        // every queued answer was used.
        if (c.asked) local->answer(c.answer, "alternate method");
        RunEncryptJobWindow(store, "Selvane", services());
        EXPECT_EQ(local->pending(), 0u);
        EXPECT_EQ(names(mapiCalls()), c.calls);
        if (c.asked) {
            const auto& box = local->messageBoxes().back();
            EXPECT_EQ(box.text, std::string(dispatch::text::kAskAlternate));
            EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
            EXPECT_EQ(box.icon, ui::Icon::Warning);
        }
        // ASSERT stops the case before smtpCalls[0] is read when no call was made.
        ASSERT_EQ(smtpCalls.size(), c.smtp ? 1u : 0u);
        if (c.smtp) {
            EXPECT_EQ(smtpCalls[0].to, "ada@example.org;bob@example.org");
            const std::string docs = scratch.path() + "/docs/";
            // Without a chosen output folder, the containers sit beside the originals in docs.
            EXPECT_EQ(smtpCalls[0].attachments, docs + "sub/b.txt.qrn," + docs + "a.txt.qrn");
        }
    }
}

// The incomplete library reports a load error while the window opens, yet sending still takes the
// client route. There the missing entry point throws, giving the error box without an icon and
// then the question, answered Yes.
TEST_F(MailDispatchTest, MissingEntryPointIsAFailureWhileDrivingTheClient) {
    pt::ScopedEnv library("SELVANE_MAPI_LIBRARY", std::string(SELVANE_MAPI_INCOMPLETE_LIBRARY));
    ui->answer(kAnswerOk, "Error initializing MAPI");  // while the window opens
    queueJob();
    ui->answer(kAnswerOk, "Error to open default mail client.").answer(kAnswerYes, "alternate method");
    runWindow();
    const auto& boxes = ui->messageBoxes();
    EXPECT_EQ(boxes[0].text, "Error initializing MAPI");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Error);
    // The error box is second to last and the question last.
    EXPECT_EQ(boxes[boxes.size() - 2].text, "Error to open default mail client. ");
    EXPECT_EQ(boxes[boxes.size() - 2].icon, ui::Icon::None);
    EXPECT_TRUE(mapiCalls().empty());  // nothing is called on an incomplete library
    ASSERT_EQ(smtpCalls.size(), 1u);
}

// A library path that does not exist: after the load error, Send goes straight to the SMTP dialog
// with no question.
TEST_F(MailDispatchTest, WithoutTheLibraryTheSmtpDialogOpensDirectly) {
    pt::ScopedEnv library("SELVANE_MAPI_LIBRARY", scratch.File("no-such-libmapi32.so"));
    ui->answer(kAnswerOk, "Error initializing MAPI");
    queueJob();
    runWindow();
    ASSERT_EQ(smtpCalls.size(), 1u);
    EXPECT_EQ(smtpCalls[0].to, "ada@example.org;bob@example.org");
    const auto containers = expectedContainers();
    EXPECT_EQ(smtpCalls[0].attachments, containers[0] + "," + containers[1]);
}

// 99 contacts on top of the two from SetUp give 101 rows, enough to trip the recipient limit.
TEST_F(MailDispatchTest, TooManyRecipientsSendsNothingButTheContainersAreWritten) {
    for (int i = 0; i < 99; ++i)
        addContact("P" + std::to_string(i), "Q", "p" + std::to_string(i) + "@example.org", "abc");
    queueJob();
    ui->answer(kAnswerOk, "too many recipients");
    runWindow();
    EXPECT_EQ(ui->messageBoxes().back().text, "You have selected too many recipients");
    EXPECT_EQ(ui->messageBoxes().back().icon, ui::Icon::Error);
    EXPECT_TRUE(mapiCalls().empty());
    EXPECT_TRUE(smtpCalls.empty());
    // Containers are written before dispatch refuses, so they remain on disk.
    EXPECT_TRUE(exists(out + "a.txt.qrn"));
}

// 100 files exactly fill the limit without a warning. One more file entry after the folder trips
// it; the folder's 100 stay and the extra one is dropped.
TEST_F(MailDispatchTest, AttachmentsStopAtOneHundred) {
    const std::string many = folder("many");
    for (int i = 0; i < 100; ++i) makeFile("many/f" + std::to_string(1000 + i) + ".txt");
    job::JobSettings settings;
    settings.inputs = {many};
    {
        ui::ScopedHeadlessUi local;
        const auto hundred = dispatch::ContainersToAttach(settings, nullptr);
        EXPECT_EQ(hundred.size(), 100u);
        // With no output folder set, containers lie beside their files in the input folder.
        EXPECT_EQ(hundred.front(), many + "f1000.txt.qrn");
        EXPECT_TRUE(local->messageBoxes().empty());
    }
    const std::string extra = makeFile("extra.txt");
    settings.inputs.push_back(extra);
    settings.outputFolder = out;
    ui::ScopedHeadlessUi local;
    // Answers the over-limit warning.
    local->answer(kAnswerOk);
    const auto first = dispatch::ContainersToAttach(settings, nullptr);
    ASSERT_EQ(first.size(), 100u);
    // Once outputFolder is set, the folder's containers are placed there too; f1099 is last, so
    // the dropped path is the extra file's.
    EXPECT_EQ(first.back(), out + "f1099.txt.qrn");
    ASSERT_EQ(local->messageBoxes().size(), 1u);
    EXPECT_EQ(local->messageBoxes()[0].text,
              "There are over 100 file attachments selected, only the first 100 will be attached");
    EXPECT_EQ(local->messageBoxes()[0].icon, ui::Icon::Warning);
}

TEST(MailDispatchTexts, JoinedWithoutBlanks) {
    EXPECT_EQ(dispatch::JoinTexts({}, ';'), "");
    EXPECT_EQ(dispatch::JoinTexts({"a@x"}, ';'), "a@x");
    EXPECT_EQ(dispatch::JoinTexts({"a@x", "b@y"}, ';'), "a@x;b@y");
}

}  // namespace
}  // namespace selvane::job::testing
