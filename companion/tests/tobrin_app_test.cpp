/*
 * Drives CTobrinApp inside the test process against a scripted headless user interface and a
 * recording opener in place of the viewer. The fixture points TMP and the registry at a private
 * folder. Each test builds containers with the engine, queues answers and dialog actions, and runs
 * the app. It then checks the viewer log, the message boxes and dialogs shown, and that TMP is
 * left empty.
 */
#include "selvane/companion/tobrin_app.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "selvane/companion/password_dialog.h"
#include "selvane/engine/engine.h"
#include "selvane/ui/headless.h"
#include "test_support.h"

namespace selvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using companion::CTobrinApp;
using namespace std::chrono_literals;

// These texts match the program's own exactly, because message boxes are matched by their text.
constexpr char kPasswordCaption[] = "Tobrin - Password Protected File";
constexpr char kContactCaption[] = "Tobrin - Send Contact Information";
constexpr char kAuthorization[] =
    "You need to obtain authorization first in order to view this file. \n\n"
    "*  Click 'OK' to send your Contact Information to the sender of the document.\n";
constexpr char kNotEncrypted[] = "Doesn't appear to be an Selvane encrypted file.";

class TobrinTest : public ::testing::Test {
public:
    TempDir temp;
    std::string tmp = temp / "tmp";
    std::string docs = temp / "docs";
    ScopedEnv tmpEnv{"TMP", tmp};
    ScopedEnv registry{"SELVANE_REGISTRY_DIR", temp / "registry"};
    ui::ScopedHeadlessUi ui;
    companion::CompanionSettings settings;

    TobrinTest() {
        std::filesystem::create_directories(tmp);
        std::filesystem::create_directories(docs);
        // A zero settle time and a 10 ms delete retry keep each run short.
        settings.viewerSettle = 0ms;
        settings.deleteRetry = 10ms;
    }

    // Defaults: no password, encrypted for this computer's host id, and days left at 0.
    struct Made {
        std::string password;
        std::vector<std::string> ids{engine::hostIdText()};
        int days = 0;
    };

    // A container in the documents folder holding `content`, recorded as `extension`.
    std::string makeContainer(const std::string& name, const std::string& content,
                              const std::string& extension, const Made& made) {
        const std::string plain = temp / "plain";
        WriteFile(plain, content);
        engine::EncryptOptions options;
        options.computerIds = made.ids;
        options.password = made.password;
        options.days = made.days;
        options.originalExtension = extension;
        const std::string container = docs + "/" + name;
        EXPECT_EQ(engine::encryptFile(plain, container, options), engine::kOk);
        std::filesystem::remove(plain);
        return container;
    }
    std::string makeContainer(const std::string& name, const std::string& content,
                              const std::string& extension) {
        return makeContainer(name, content, extension, Made{});
    }

    int run(std::vector<std::string> documents) {
        CTobrinApp app(std::move(documents), settings);
        return app.Run();
    }
};

// The log shows each copy opened with mode 600 and the right content, and ended before the next
// one opens, so documents are viewed strictly in turn.
TEST_F(TobrinTest, TwoDocumentsAreViewedInTurnAndTheirCopiesDeleted) {
    RecordingOpener viewer(temp.path());
    const std::string report = makeContainer("report.qrn", "first document", ".doc");
    const std::string notes = makeContainer("notes.qrn", "second document", ".txt");

    EXPECT_EQ(run({report, notes}), 0);

    EXPECT_THAT(viewer.log(), ElementsAre("open " + tmp + "/report[1].doc", "mode 600",
                                          "content first document",
                                          "ended " + tmp + "/report[1].doc",
                                          "open " + tmp + "/notes[1].txt", "mode 600",
                                          "content second document",
                                          "ended " + tmp + "/notes[1].txt"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
    EXPECT_THAT(ui->messageBoxes(), IsEmpty());
    EXPECT_THAT(ui->dialogsShown(), IsEmpty());
}

// The opener waits for the release file. After the first three log lines, or 20 s at most, another
// 300 ms passes to show that nothing further happens. Until the release, only the first copy
// exists and nothing has been deleted.
TEST_F(TobrinTest, ViewerStillRunningHoldsBackTheNextDocumentAndTheDeletion) {
    const std::string release = temp / "viewer-closed";
    RecordingOpener viewer(temp.path(), 0, release);
    const std::string report = makeContainer("report.qrn", "first", ".doc");
    const std::string notes = makeContainer("notes.qrn", "second", ".txt");

    int result = -100;
    std::thread tobrin([&] { result = run({report, notes}); });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (viewer.log().size() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_THAT(viewer.targets(), ElementsAre(tmp + "/report[1].doc"));
    EXPECT_THAT(ListFolder(tmp), ElementsAre("report[1].doc"));

    WriteFile(release, "");
    tobrin.join();
    EXPECT_EQ(result, 0);
    EXPECT_THAT(viewer.targets(), ElementsAre(tmp + "/report[1].doc", tmp + "/notes[1].txt"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// Counters 1 to 9 are taken by other files, so the copy gets [a]. Those files stay untouched after
// the run.
TEST_F(TobrinTest, CopyNameSkipsExistingFilesAndCountsInHexadecimal) {
    RecordingOpener viewer(temp.path());
    std::vector<std::string> existing;
    for (int n = 1; n <= 9; ++n) {
        existing.push_back("report[" + std::to_string(n) + "].doc");
        WriteFile(tmp + "/" + existing.back(), "someone else's");
    }
    const std::string report = makeContainer("report.qrn", "mine", ".doc");

    EXPECT_EQ(run({report}), 0);

    EXPECT_THAT(viewer.targets(), ElementsAre(tmp + "/report[a].doc"));
    EXPECT_EQ(ListFolder(tmp), existing);
    EXPECT_EQ(ReadFile(tmp + "/report[1].doc"), "someone else's");
}

// Blanks and umlauts pass through the copy name and the content unchanged.
TEST_F(TobrinTest, NamesWithBlanksAndNonAsciiLettersOpen) {
    RecordingOpener viewer(temp.path());
    const std::string doc = makeContainer("Rapport März 2026.qrn", "Grüße", ".odt");
    EXPECT_EQ(run({doc}), 0);
    EXPECT_THAT(viewer.log(), ::testing::Contains("open " + tmp + "/Rapport März 2026[1].odt"));
    EXPECT_THAT(viewer.log(), ::testing::Contains("content Grüße"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// Each prompt opens with an empty field. The wrong entry brings one error box. The all-blank entry
// trims to nothing and, by the single message box, brings back the prompt without an error. "
// s3cret " is trimmed to the right password.
TEST_F(TobrinTest, PasswordIsAskedUntilRight) {
    RecordingOpener viewer(temp.path());
    const std::string doc = makeContainer("secret.qrn", "guarded", ".txt", Made{.password = "s3cret"});
    auto enter = [](std::string text) {
        return [text](ui::DialogDriver& d) {
            EXPECT_EQ(d.window().text(companion::CPasswordDialog::kPassword), "");
            d.type(companion::CPasswordDialog::kPassword, text);
            d.click(ui::kIdOk);
        };
    };
    ui->inDialog(kPasswordCaption, enter("wrong"))
        .answer(ui::kAnswerOk, "Incorrect password.  Please try again.")
        .inDialog(kPasswordCaption, enter("   "))
        .inDialog(kPasswordCaption, enter(" s3cret "));

    EXPECT_EQ(run({doc}), 0);

    EXPECT_EQ(ui->pending(), 0u);
    ASSERT_EQ(ui->messageBoxes().size(), 1u);
    EXPECT_EQ(ui->messageBoxes()[0].text, "Incorrect password.  Please try again.");
    EXPECT_EQ(ui->messageBoxes()[0].caption, "Tobrin");
    EXPECT_EQ(ui->messageBoxes()[0].icon, ui::Icon::Error);
    EXPECT_THAT(viewer.log(), ::testing::Contains("content guarded"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// The first document is viewed; cancelling the second prompt returns kPasswordRequired. No
// authorization offer is made, and the first copy is still deleted.
TEST_F(TobrinTest, CancelledPasswordEndsTheRunWithoutACopy) {
    RecordingOpener viewer(temp.path());
    const std::string first = makeContainer("open.qrn", "plain", ".txt");
    const std::string second = makeContainer("secret.qrn", "guarded", ".txt", Made{.password = "pw"});
    ui->inDialog(kPasswordCaption, [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });

    CTobrinApp app({first, second}, settings);
    EXPECT_EQ(app.Run(), engine::kPasswordRequired);

    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_THAT(ui->messageBoxes(), IsEmpty());
    EXPECT_THAT(viewer.targets(), ElementsAre(tmp + "/open[1].txt"));
    // The first document's copy is removed as well: plaintext is not left in TMP.
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// Both answers are tried, each with a fresh headless UI so queued answers cannot leak between
// rounds. Only OK leads to the contact dialog, which is then cancelled.
TEST_F(TobrinTest, DocumentForAnotherComputerOffersTheContactDialog) {
    for (const int answer : {ui::kAnswerOk, ui::kAnswerCancel}) {
        SCOPED_TRACE(answer);
        ui::ScopedHeadlessUi local;
        RecordingOpener viewer(temp.path());
        const std::string doc = makeContainer("theirs.qrn", "not yours", ".doc",
                                              Made{.ids = {"1234abcd"}});
        local->answer(answer, "You need to obtain authorization");
        if (answer == ui::kAnswerOk) {
            local->inDialog(kContactCaption, [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });
        }

        EXPECT_GT(run({doc}), 0);

        EXPECT_EQ(local->pending(), 0u);
        ASSERT_EQ(local->messageBoxes().size(), 1u);
        const ui::MessageBoxRecord& box = local->messageBoxes()[0];
        EXPECT_EQ(box.text, kAuthorization);
        EXPECT_EQ(box.caption, "Tobrin");
        EXPECT_EQ(box.buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(box.icon, ui::Icon::Error);
        EXPECT_EQ(local->dialogsShown().size(), answer == ui::kAnswerOk ? 1u : 0u);
        EXPECT_THAT(viewer.targets(), IsEmpty());
        EXPECT_THAT(ListFolder(tmp), IsEmpty());
    }
}

// The refusal of the second document still leaves the first copy deleted.
TEST_F(TobrinTest, LaterRefusalStillDeletesEarlierCopies) {
    RecordingOpener viewer(temp.path());
    const std::string mine = makeContainer("mine.qrn", "readable", ".txt");
    const std::string theirs = makeContainer("theirs.qrn", "not yours", ".txt", Made{.ids = {"99"}});
    ui->answer(ui::kAnswerCancel, "You need to obtain authorization");

    EXPECT_GT(run({mine, theirs}), 0);

    EXPECT_THAT(viewer.targets(), ElementsAre(tmp + "/mine[1].txt"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

TEST_F(TobrinTest, WithoutDocumentsTheContactDialogOpens) {
    ui->inDialog(kContactCaption, [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_THAT(ui->dialogsShown(), ElementsAre(kContactCaption));
}

// The viewer deletes the copy itself, and ENOENT ends the retry loop at once.
TEST_F(TobrinTest, ViewerThatRemovesTheCopyDoesNotStallTheCleanUp) {
    RecordingOpener viewer(temp.path(), 0, {}, "rm -f \"$1\"");
    const std::string doc = makeContainer("report.qrn", "x", ".doc");
    EXPECT_EQ(run({doc}), 0);
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// OpenAllDocuments and DeleteCopies are called separately so that the folder left in the copy's
// place can be seen. DeleteCopies returns only after the background job has cleared it, and the
// slot is emptied.
TEST_F(TobrinTest, CopyThatCannotBeDeletedYetIsRetriedUntilItGoes) {
    // The viewer leaves something in the copy's place that cannot be unlinked
    // (a folder with content) and clears it a little later.
    RecordingOpener viewer(temp.path(), 0, {},
                           "rm -f \"$1\"; mkdir \"$1\"; touch \"$1/lock\";"
                           " (sleep 0.4; touch '" + temp / "cleared" + "'; rm -rf \"$1\") &");
    const std::string doc = makeContainer("report.qrn", "x", ".doc");
    CTobrinApp app({doc}, settings);
    EXPECT_EQ(app.OpenAllDocuments(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(tmp + "/report[1].doc"));
    app.DeleteCopies();
    EXPECT_TRUE(Exists(temp / "cleared"));
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
    EXPECT_THAT(app.copies(), ElementsAre(""));
}

// TMP names a missing folder, so the claim fails with one message, kCannotOpen, and no viewer.
TEST_F(TobrinTest, UnusableTemporaryFolderIsReported) {
    RecordingOpener viewer(temp.path());
    const std::string doc = makeContainer("report.qrn", "x", ".doc");
    ScopedEnv missing("TMP", temp / "no-such-folder");
    ui->answer(ui::kAnswerOk, "couldn't be made in");
    EXPECT_EQ(run({doc}), companion::kCannotOpen);
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_EQ(ui->messageBoxes().at(0).text, "A temporary copy of \"" + doc +
                                                 "\" couldn't be made in " +
                                                 temp / "no-such-folder" + ".");
    EXPECT_THAT(viewer.targets(), IsEmpty());
}

// Both -1 and one past the last document are refused before any file is touched.
TEST_F(TobrinTest, OpenDocumentRefusesIndicesOutsideTheList) {
    CTobrinApp app({docs + "/a.qrn"}, settings);
    EXPECT_EQ(app.OpenDocument(-1), companion::kInvalidIndex);
    EXPECT_EQ(app.OpenDocument(1), companion::kInvalidIndex);
}

// argv[0] is skipped, and an argument starting with "-" is still a document; a count of 1 gives no
// documents.
TEST(TobrinCommandLine, EveryParameterIsADocumentAsGiven) {
    const char* argv[] = {"tobrin", "/home/ada/report.qrn", "-notes.qrn", "/x", "a b.qrn"};
    EXPECT_THAT(CTobrinApp::ParseCommandLine(5, argv),
                ElementsAre("/home/ada/report.qrn", "-notes.qrn", "/x", "a b.qrn"));
    EXPECT_THAT(CTobrinApp::ParseCommandLine(1, argv), IsEmpty());
}

// One bad input: how to make it, the message texts expected in order, and whether the clock is
// moved past expiry.
struct BadInput {
    const char* name;
    std::function<std::string(TobrinTest&)> make;
    std::vector<std::string> messages;  // in order; the authorization offer is declined
    bool expired = false;
};

// Plain and empty files show the not-encrypted notice before the authorization offer. Truncated
// and tampered containers get only the offer. Missing files and folders fail the readability check
// with one message.
TEST_F(TobrinTest, BadInputsGetAClearMessageAndLeaveNothingBehind) {
    const std::string big(200 * 1024, 'x');
    const BadInput cases[] = {
        {"plain text",
         [](TobrinTest& t) {
             WriteFile(t.docs + "/letter.qrn", "Dear Ada, this is not encrypted.");
             return t.docs + "/letter.qrn";
         },
         {kNotEncrypted, kAuthorization}},
        {"empty file",
         [](TobrinTest& t) {
             WriteFile(t.docs + "/empty.qrn", "");
             return t.docs + "/empty.qrn";
         },
         {kNotEncrypted, kAuthorization}},
        {"truncated",
         [&big](TobrinTest& t) {
             const std::string path = t.makeContainer("cut.qrn", big, ".bin");
             std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 4);
             return path;
         },
         {kAuthorization}},
        {"tampered",
         [&big](TobrinTest& t) {
             const std::string path = t.makeContainer("edited.qrn", big, ".bin");
             std::string bytes = ReadFile(path);
             // Flips one bit 40 bytes before the end of the container.
             bytes[bytes.size() - 40] ^= 0x01;
             WriteFile(path, bytes);
             return path;
         },
         {kAuthorization}},
        {"another computer's",
         [](TobrinTest& t) {
             return t.makeContainer("theirs.qrn", "x", ".doc", Made{.ids = {"abc123"}});
         },
         {kAuthorization}},
        {"expired",
         [](TobrinTest& t) { return t.makeContainer("old.qrn", "x", ".doc", Made{.days = 1}); },
         {"The time frame in which this email/file can be accessed has expired."},
         true},
        {"missing file", [](TobrinTest& t) { return t.docs + "/absent.qrn"; },
         {"The file \"" + docs + "/absent.qrn\" couldn't be opened."}},
        {"a folder", [](TobrinTest& t) { return t.docs; },
         {"The file \"" + docs + "\" couldn't be opened."}},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedHeadlessUi local;
        RecordingOpener viewer(temp.path());
        const std::string document = c.make(*this);
        for (const std::string& message : c.messages) {
            // The authorization offer is declined with Cancel; every other message is acknowledged
            // with OK.
            local->answer(message == kAuthorization ? ui::kAnswerCancel : ui::kAnswerOk, message);
        }
        companion::CompanionSettings s = settings;
        // Moves the engine's clock three days ahead, past the one-day limit.
        if (c.expired) s.identity.now = std::time(nullptr) + 3 * 24 * 3600;

        CTobrinApp app({document}, s);
        EXPECT_NE(app.Run(), 0);

        EXPECT_EQ(local->pending(), 0u);
        std::vector<std::string> shown;
        for (const auto& box : local->messageBoxes()) shown.push_back(box.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_THAT(viewer.targets(), IsEmpty());
        EXPECT_THAT(ListFolder(tmp), IsEmpty());
    }
}

}  // namespace
}  // namespace selvane::testing
