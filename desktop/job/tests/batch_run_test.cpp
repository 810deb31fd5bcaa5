// The batch run through the job window: containers the recipients can open,
// where they are written, the overwrite question, originals, failures and the
// progress display.
#include <gtest/gtest.h>

#include <filesystem>

#include "job_window_fixture.h"
#include "selvane/job/batch_run.h"
#include "selvane/job/job_texts.h"

namespace selvane::job::testing {
namespace {

namespace fs = std::filesystem;
using ui::kAnswerOk;
using Question = CDlgFileExistWarning;

// Adds three contacts with distinct ids. The tests expect row 0 of the contacts list to be Ada and
// row 1 to be Bob.
class BatchRunTest : public JobWindowTest {
protected:
    void SetUp() override {
        addContact("Ada", "Lovelace", "ada@example.org", "1a2b3c");
        addContact("Bob", "Byte", "bob@example.org", "44ff");
        addContact("Cy", "Cole", "cy@example.org", "abc");
    }
    // Adds the given inputs through the two add buttons (files first, then folders).
    static void addInputs(Driver& d, bool files, int folders) {
        // Each click opens a chooser, which is answered in turn by the results queued on ui.
        if (files) d.click(Id::kAddFiles);
        for (int i = 0; i < folders; ++i) d.click(Id::kAddFolder);
    }
};

// Queued scripts and chooser results are used in the order the window asks for them: this script
// runs in the job window, and chooseFiles answers the Add Files chooser.
TEST_F(BatchRunTest, ContainersOpenForEachRecipientAndTheListEndsInZero) {
    const std::string a = makeFile("docs/a.txt", "alpha");
    ui->inDialog("Selvane", [](Driver& d) {
        d.click(Id::kAddFiles);
        moveAllToRecipients(d);
        d.choose(Id::kDays, "7 Days");
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFiles({a});
    runWindow();
    const std::string container = a + ".qrn";
    std::vector<std::string> ids;
    ASSERT_EQ(engine::listComputerIds(container, ids), engine::kOk);
    // The recipients' ids are listed in list order, and "0" comes last.
    EXPECT_EQ(ids, (std::vector<std::string>{"1a2b3c", "44ff", "abc", "0"}));
    // "ABC" opens the container made for "abc", so ids are matched without regard to case.
    for (const char* id : {"1a2b3c", "44ff", "ABC"}) EXPECT_EQ(open(container, id), "alpha") << id;
    EXPECT_EQ(open(container, "1234"), std::nullopt);
    engine::ContainerInfo info;
    ASSERT_EQ(engine::inspect(container, info), engine::kOk);
    // 7 days is 7 * 24 * 3600 = 604800 seconds between creation and expiry.
    EXPECT_EQ(info.expiresAt - info.createdAt, 7 * 24 * 3600);
    EXPECT_TRUE(exists(a));  // originals stay unless asked otherwise
}

// Two runs in one window: Bob plus a password, then the password alone. The second file is added
// only after the first Encrypt, because Encrypt clears the inputs. No days choice is made, so the
// second container is perpetual.
TEST_F(BatchRunTest, PasswordModesAndPerpetual) {
    const std::string withIds = makeFile("p/with-ids.txt", "one");
    const std::string alone = makeFile("p/alone.txt", "two");
    ui->inDialog("Selvane", [](Driver& d) {
        d.click(Id::kAddFiles);
        d.selectRows(Id::kContacts, {1});  // Bob
        d.click(Id::kToRecipients);
        setPassword(d, "pw", "pw");
        d.click(Id::kEncrypt);
        d.click(Id::kAddFiles);
        setPassword(d, "pw", "pw");
        d.click(Id::kPasswordOnly);
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    // The chained results are used in order: the first Add Files gets withIds and the second gets
    // alone.
    ui->chooseFiles({withIds}).chooseFiles({alone});
    runWindow();
    EXPECT_EQ(open(withIds + ".qrn", "44ff", "pw"), "one");
    EXPECT_EQ(open(withIds + ".qrn", "44ff", "wrong"), std::nullopt);
    // Ada is not a recipient, so even the right password does not open it for her id.
    EXPECT_EQ(open(withIds + ".qrn", "1a2b3c", "pw"), std::nullopt);
    // Password alone: no Computer-ID list at all, any computer with the password.
    std::vector<std::string> ids;
    engine::listComputerIds(alone + ".qrn", ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(open(alone + ".qrn", "1a2b3c", "pw"), "two");
    engine::ContainerInfo info;
    ASSERT_EQ(engine::inspect(alone + ".qrn", info), engine::kOk);
    EXPECT_EQ(info.expiresAt, 0);  // "Perpetual", the first choice
}

// docs holds an existing container, only.qrn, and the run expects a notice containing "already
// been encrypted", answered with OK. The results are used in order: the file chooser, the folder
// chooser, that notice, and then Browse for the output folder.
TEST_F(BatchRunTest, OutputFolderRebuildsTheTreeWithoutTheChosenFolderName) {
    const std::string single = makeFile("elsewhere/a.txt");
    makeFile("docs/c.doc");
    makeFile("docs/sub/b.pdf");
    makeFile("docs/sub/deeper/e.QRN");
    makeFile("docs/skipped/only.qrn");
    const std::string docs = scratch.path() + "/docs";
    const std::string out = folder("out");
    ui->inDialog("Selvane", [](Driver& d) {
        addInputs(d, true, 1);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kSelectOutput);
        d.click(Id::kBrowse);
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFiles({single}).chooseFolder(docs).answer(kAnswerOk, "already been encrypted").chooseFolder(out);
    runWindow();
    EXPECT_TRUE(exists(out + "a.txt.qrn"));
    EXPECT_TRUE(exists(out + "c.doc.qrn"));
    EXPECT_TRUE(exists(out + "sub/b.pdf.qrn"));
    // e.QRN is not recognised as a container because the extension check is case-sensitive, so it
    // is encrypted to e.QRN.qrn.
    EXPECT_TRUE(exists(out + "sub/deeper/e.QRN.qrn"));
    // The folder of a file that is skipped is made all the same; the file is not copied.
    EXPECT_TRUE(fs::is_directory(out + "skipped"));
    EXPECT_FALSE(exists(out + "skipped/only.qrn"));
    // The chosen folder's name is not rebuilt under the output folder.
    EXPECT_FALSE(exists(out + "docs"));
    // When an output folder is set, nothing is written beside the originals.
    EXPECT_FALSE(exists(docs + "/c.doc.qrn"));
}

// Both inputs map to out + "a.txt.qrn", so the second one triggers the question, and the answer No
// keeps the container made from the first.
TEST_F(BatchRunTest, TwoInputsNamingOneContainerAskBeforeTheSecondReplacesTheFirst) {
    const std::string first = makeFile("x/a.txt", "first");
    const std::string second = makeFile("y/a.txt", "second");
    const std::string out = folder("same-out");
    ui->inDialog("Selvane", [](Driver& d) {
        d.click(Id::kAddFiles);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kSelectOutput);
        d.click(Id::kBrowse);
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFiles({first, second}).chooseFolder(out);
    ui->inDialog("Selvane", [&](Driver& d) {
        EXPECT_EQ(d.window().text(Question::kMessage), out + "a.txt.qrn already exists. Do you want to replace it?");
        d.click(Question::kNo);
    });
    runWindow();
    EXPECT_EQ(open(out + "a.txt.qrn", "1a2b3c"), "first");
}

// Clicking Include Sub-folders gives a run without sub-folders, so the box is expected to start
// checked.
TEST_F(BatchRunTest, WithoutSubfoldersOnlyTheFolderItselfAndBesideTheOriginals) {
    makeFile("docs/top.txt");
    makeFile("docs/sub/nested.txt");
    const std::string docs = scratch.path() + "/docs";
    ui->inDialog("Selvane", [](Driver& d) {
        d.click(Id::kIncludeSubfolders);
        d.click(Id::kAddFolder);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFolder(docs);
    runWindow();
    EXPECT_TRUE(exists(docs + "/top.txt.qrn"));
    EXPECT_FALSE(exists(docs + "/sub/nested.txt.qrn"));
}

// Three existing containers and the answers given at each question.
struct OverwriteCase {
    const char* name;
    std::vector<int> buttons;      // pressed, in order
    std::vector<bool> replaced;    // per container
};

// Each case gets its own headless UI and its own folder with three existing "old" containers. One
// question is queued per button, with the expected message for that file in order.
TEST_F(BatchRunTest, OverwriteAnswersCarryOverAsTheyShould) {
    const OverwriteCase cases[] = {
        {"yes to all", {Question::kYesToAll}, {true, true, true}},
        {"no to all", {Question::kNoToAll}, {false, false, false}},
        {"no at each", {Question::kNo, Question::kNo, Question::kNo}, {false, false, false}},
        {"yes, no, yes", {Question::kYes, Question::kNo, Question::kYes}, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedHeadlessUi local;
        const std::string dir = folder(std::string("ow-") + c.name);
        std::vector<std::string> files;
        for (int i = 0; i < 3; ++i) {
            // folder() returns a path that ends in '/', and makeFile takes a path relative to
            // scratch. So the scratch prefix and its slash are cut off, and the file name is
            // appended directly.
            files.push_back(makeFile(dir.substr(scratch.path().size() + 1) + "f" + std::to_string(i) + ".txt"));
            // An "old" container cannot be opened with an id, so a container that opens shows it
            // was replaced.
            std::ofstream(files.back() + ".qrn") << "old";
        }
        local->inDialog("Selvane", [](Driver& d) {
            d.click(Id::kAddFolder);
            d.doubleClick(Id::kContacts, 0);
            d.click(Id::kEncrypt);
            d.click(Id::kExit);
        });
        local->chooseFolder(dir).answer(kAnswerOk, "already been encrypted");
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            const int button = c.buttons[i];
            const std::string expected = files[i] + ".qrn already exists. Do you want to replace it?";
            local->inDialog("Selvane", [button, expected](Driver& d) {
                EXPECT_EQ(d.window().text(Question::kMessage), expected);
                d.click(button);
            });
        }
        // pending() being 0 shows every queued script was used. With "yes to all", for example,
        // only one question was queued, so any second question would have found no script to
        // answer it.
        RunEncryptJobWindow(store, "Selvane", services());
        EXPECT_EQ(local->pending(), 0u);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(open(files[i] + ".qrn", "1a2b3c").has_value(), c.replaced[i]) << i;
        }
    }
}

// Yes replaces f0, and Escape at the second question cancels. f1 to f3 must keep "old", the later
// file input is never encrypted, no mail is sent through either route, and Encrypt And Send leaves
// the inputs in the list.
TEST_F(BatchRunTest, CancelKeepsTheRestStopsLaterInputsAndSkipsTheMail) {
    const std::string dir = folder("four");
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(makeFile("four/f" + std::to_string(i) + ".txt"));
        std::ofstream(files.back() + ".qrn") << "old";
    }
    const std::string later = makeFile("later.txt");
    std::vector<std::string> inputsAfter;
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFolder);
        d.click(Id::kAddFiles);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kEncryptAndSend);
        inputsAfter = inputsOf(d);
        d.click(Id::kExit);
    });
    ui->chooseFolder(dir).answer(kAnswerOk, "already been encrypted").chooseFiles({later});
    ui->inDialog("Selvane", [](Driver& d) { d.click(Question::kYes); });
    ui->inDialog("Selvane", [](Driver& d) { d.pressEscape(); });  // Escape is Cancel
    runWindow();
    EXPECT_TRUE(open(files[0] + ".qrn", "1a2b3c").has_value());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(*pt::ReadFileContent(files[i] + ".qrn"), "old") << i;
    EXPECT_FALSE(exists(later + ".qrn"));
    // No mail after a cancelled run, and the inputs stay for another try.
    EXPECT_TRUE(mapiCalls().empty());
    EXPECT_TRUE(smtpCalls.empty());
    // The folder input shows with its trailing '/', as folder() returns it.
    EXPECT_EQ(inputsAfter, (std::vector<std::string>{dir, later}));
}

// Unlike Encrypt And Send after a cancel, plain Encrypt empties the input list even when the run
// was cancelled.
TEST_F(BatchRunTest, EncryptResetsAfterACancelledRunToo) {
    const std::string a = makeFile("c/a.txt");
    std::ofstream(a + ".qrn") << "old";
    int inputsAfter = -1;
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFiles);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kEncrypt);
        inputsAfter = d.window().itemCount(Id::kInputs);
        d.click(Id::kExit);
    });
    ui->chooseFiles({a});
    ui->inDialog("Selvane", [](Driver& d) { d.click(Question::kCancel); });
    runWindow();
    EXPECT_EQ(inputsAfter, 0);
}

// good succeeds and its original is deleted. blocked has a folder where its container would go, so
// the question appears, the answer Yes is given and writing still fails. vanished is removed after
// it was added. Both failures appear in one warning, in input order.
TEST_F(BatchRunTest, OriginalsGoOnlyAfterSuccessAndFailuresAreReportedOnce) {
    const std::string good = makeFile("d/good.txt");
    const std::string blocked = makeFile("d/blocked.txt");
    fs::create_directory(blocked + ".qrn");  // a folder where its container would go
    const std::string vanished = makeFile("d/vanished.txt");
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFiles);
        fs::remove(vanished);  // gone before the job starts
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kDeleteOriginals);
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFiles({good, blocked, vanished});
    ui->inDialog("Selvane", [](Driver& d) { d.click(Question::kYes); });
    ui->answer(kAnswerOk, "could not be encrypted");
    runWindow();
    EXPECT_FALSE(exists(good));
    EXPECT_TRUE(open(good + ".qrn", "1a2b3c").has_value());
    EXPECT_TRUE(exists(blocked));
    EXPECT_TRUE(fs::is_directory(blocked + ".qrn"));
    ASSERT_EQ(ui->messageBoxes().size(), 1u);
    EXPECT_EQ(ui->messageBoxes()[0].text,
              "2 file(s) could not be encrypted and were left as they were:\n\n" + blocked + "\n" + vanished + "\n");
    EXPECT_EQ(ui->messageBoxes()[0].icon, ui::Icon::Warning);
}

// a already has a container, so the question pauses the run on the first file. That is when the
// progress area is checked; it is checked again after the run ends.
TEST_F(BatchRunTest, ProgressShowsDuringTheRunAndTheEndWaitsTwoSeconds) {
    const std::string a = makeFile("g/a.txt");
    std::ofstream(a + ".qrn") << "old";
    const std::string b = makeFile("g/b.txt");
    bool visibleDuringQuestion = false;
    std::string statusDuringQuestion;
    int positionDuringQuestion = -1;
    bool visibleAfter = true;
    int positionAfter = -1;
    ui::Window* jobWindow = nullptr;
    ui->inDialog("Selvane", [&](Driver& d) {
        jobWindow = &d.window();
        d.click(Id::kAddFiles);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kEncrypt);
        visibleAfter = d.window().isVisible(Id::kProgress) || d.window().isVisible(Id::kStatus) ||
                       d.window().isVisible(Id::kProgressFrame);
        positionAfter = d.window().position(Id::kProgress);
        d.click(Id::kExit);
    });
    ui->chooseFiles({a, b});
    // The question's owner is the job window, whose progress can be read meanwhile.
    ui->inDialog("Selvane", [&](Driver& d) {
        visibleDuringQuestion = jobWindow->isVisible(Id::kProgress) && jobWindow->isVisible(Id::kStatus) &&
                                jobWindow->isVisible(Id::kProgressFrame);
        statusDuringQuestion = jobWindow->text(Id::kStatus);
        positionDuringQuestion = jobWindow->position(Id::kProgress);
        d.click(Question::kYes);
    });
    const std::int64_t start = clockNow;
    runWindow();
    EXPECT_TRUE(visibleDuringQuestion);
    // During the first file the status reads "Encrypting '<path>'" and the bar is expected at
    // position 1. Afterwards everything is hidden and the bar is back at 0.
    EXPECT_EQ(statusDuringQuestion, "Encrypting '" + a + "'");
    EXPECT_EQ(positionDuringQuestion, 1);
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(positionAfter, 0);
    // Read once at the start, then until two seconds more show.
    EXPECT_EQ(clockNow - start, 3);
    EXPECT_GE(ui->pumpCount(), 3);  // after each file and while waiting
}

// The expected results keep the start and the end around "..." and count characters rather than
// bytes. At 15, "/home/" + "..." + "rt.doc" is 6 + 3 + 6. At 7, "/ä" + "..." + "/à" is 2 + 3 + 2.
// A limit below 3 gives only that many dots.
TEST(ShortenInMiddle, KeepsBothEndsOfLongPaths) {
    EXPECT_EQ(ShortenInMiddle("short", 10), "short");
    EXPECT_EQ(ShortenInMiddle("/home/user/documents/report.doc", 15), "/home/...rt.doc");
    EXPECT_EQ(ShortenInMiddle("/ä/ö/ü/é/è/à", 7), "/ä.../à");
    EXPECT_EQ(ShortenInMiddle("abcdef", 2), "..");
}

}  // namespace
}  // namespace selvane::job::testing
