/*
 * Tests the scripted UI layer. parseScript turns script text into steps, each with indented
 * actions, and resolveControl maps a control reference to an id. ScriptedUi replays the steps
 * against message boxes, modal dialogs and file and folder pickers on the headless backend,
 * writing each event to a log. Mismatches reach a failure callback, and where the run cannot go
 * on, UnexpectedUi is thrown as well. The last tests run the built gallery program through a
 * shell, choose the backend, script and log by environment variables, and check its exit status
 * and output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "script/script.h"
#include "script/script_runner.h"
#include "script/scripted_ui.h"
#include "test_dialog.h"

namespace selvane::ui::script {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ScriptParser, ReadsStepsAndActions) {
    // The script uses every step and action form once: a comment line, a trailing comment, escapes
    // in quoted text, tab or space indentation for actions, a blank line between steps, and a last
    // line ending in CR LF.
    Script script = parseScript(
        "# a comment line\n"
        "answer Yes contains \"save the \\\"contact\\\"\"\n"
        "dialog \"Selvane - Address Book\"   # trailing comment\n"
        "  type 1001 \"Ada\\nLovelace\"\n"
        "\tclick \"&Close\"\n"
        "  choose 1003 \"Office\"\n"
        "  choose 1003 2\n"
        "  select 1010 0 2\n"
        "  select 1010\n"
        "  doubleclick 1010 1\n"
        "  header 1010 3\n"
        "  toggle 1020 0\n"
        "  escape\n"
        "  close\n"
        "  help\n"
        "  sysmenu 100\n"
        "  expect 1001 text \"Ada\"\n"
        "  expect 1010 count 4\n"
        "  expect \"&Remove\" disabled\n"
        "\n"
        "files \"/a b/c.pdf\" \"/d\" filter 5\n"
        "files cancel\n"
        "folder \"/x\"\n"
        "folder cancel\n"
        "answer 2\r\n");
    // Seven steps: answer, dialog, two files lines, two folder lines and the numeric answer. All
    // sixteen indented lines belong to the dialog step, and an unindented line starts the next
    // step.
    ASSERT_EQ(script.steps.size(), 7u);
    const Step& answer = script.steps[0];
    EXPECT_EQ(answer.kind, StepKind::Answer);
    EXPECT_EQ(answer.answer, 6);
    EXPECT_EQ(answer.text, "save the \"contact\"");
    EXPECT_EQ(answer.line, 2);

    const Step& dialog = script.steps[1];
    EXPECT_EQ(dialog.text, "Selvane - Address Book");
    ASSERT_EQ(dialog.actions.size(), 16u);
    EXPECT_EQ(dialog.actions[0].kind, ActionKind::Type);
    EXPECT_EQ(dialog.actions[0].control.id, 1001);
    EXPECT_EQ(dialog.actions[0].text, "Ada\nLovelace");
    // Quoted control text sets control.byText, while a bare number is taken as an id.
    EXPECT_TRUE(dialog.actions[1].control.byText);
    EXPECT_EQ(dialog.actions[1].control.text, "&Close");
    // For choose, a quoted item sets the action's own byText, apart from the control reference; a
    // numeric item goes into numbers instead.
    EXPECT_TRUE(dialog.actions[2].byText);
    EXPECT_THAT(dialog.actions[3].numbers, ElementsAre(2));
    EXPECT_THAT(dialog.actions[4].numbers, ElementsAre(0, 2));
    // A select with no indices parses to an empty numbers list.
    EXPECT_TRUE(dialog.actions[5].numbers.empty());
    EXPECT_EQ(dialog.actions[7].kind, ActionKind::Header);
    EXPECT_EQ(dialog.actions[10].kind, ActionKind::Close);
    EXPECT_THAT(dialog.actions[12].numbers, ElementsAre(100));
    EXPECT_EQ(dialog.actions[13].expect, ExpectKind::Text);
    EXPECT_EQ(dialog.actions[14].expect, ExpectKind::Count);
    EXPECT_EQ(dialog.actions[15].expect, ExpectKind::Disabled);
    EXPECT_EQ(dialog.actions[15].line, 19);

    EXPECT_THAT(script.steps[2].paths, ElementsAre("/a b/c.pdf", "/d"));
    EXPECT_EQ(script.steps[2].filterIndex, 5);
    // files cancel gives a step with no paths, and folder cancel gives one with empty text.
    EXPECT_TRUE(script.steps[3].paths.empty());
    EXPECT_EQ(script.steps[4].text, "/x");
    EXPECT_EQ(script.steps[5].text, "");
    EXPECT_EQ(script.steps[6].answer, 2);
}

TEST(ScriptParser, RejectsMistakesWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* mentions;
    };
    // An indented action before any dialog, or under an answer step, is charged to its own line.
    // An unquoted caption and a filter index of 0 are charged to the step line. A number too large
    // for an answer is reported as an unknown answer.
    const Case cases[] = {
        {"answer Maybe", 1, "unknown answer"},
        {"\n  click 1", 2, "belongs under a dialog"},
        {"answer Ok\n  click 1", 2, "belongs under a dialog"},
        {"dialog Selvane", 1, "quoted text"},
        {"dialog \"Selvane", 1, "unterminated"},
        {"dialog \"a\\qb\"", 1, "unknown escape"},
        {"dialog \"A\"\n  click", 2, "missing control"},
        {"dialog \"A\"\n  click 1 2", 2, "at the end of the line"},
        {"dialog \"A\"\n  header 1 x", 2, "expected a number"},
        {"dialog \"A\"\n  choose 1 Office", 2, "item index or quoted"},
        {"dialog \"A\"\n  jump 1", 2, "unknown action"},
        {"dialog \"A\"\n  expect 1 purple", 2, "unknown expectation"},
        {"files", 1, "at least one"},
        {"files \"/a\" filter 0", 1, "counts from 1"},
        {"folder", 1, "missing folder"},
        {"wait 5", 1, "unknown step"},
        {"answer 99999999999", 1, "unknown answer"},
    };
    // Each case must throw ParseError. If parseScript returns, the case is flagged; any other
    // exception type escapes the loop and fails the whole test.
    for (const Case& c : cases) {
        try {
            parseScript(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_THAT(error.what(), HasSubstr(c.mentions)) << c.text;
        }
    }
}

TEST(ScriptParser, QuotingRoundTrips) {
    // Each text must come back unchanged after quote() and parsing, including the empty one,
    // control characters and a leading '#', so a '#' inside quotes is not read as a comment.
    for (std::string text : {"", "plain", "with \"quotes\"", "back\\slash", "two\nlines\ttab\r", "#not a comment"}) {
        Script script = parseScript("dialog " + quote(text));
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].text, text);
    }
}

TEST(ScriptRunner, NamesControlsByIdOrTemplateText) {
    DialogTemplate t;
    t.controls = {{0, ControlKind::Static, "&Name:", {}},       {1, ControlKind::Button, "&Close", {}},
                  {2, ControlKind::Button, "Add &File(s)...", {}}, {3, ControlKind::Button, "Go", {}},
                  {4, ControlKind::Button, "&Go", {}},         {5, ControlKind::Button, "Twice", {}},
                  {6, ControlKind::Button, "Twice", {}}};
    auto resolve = [&](ControlRef ref) { return resolveControl(ref, t, "D"); };
    EXPECT_EQ(resolve({7}), 7) << "ids are passed through; acting on them checks they exist";
    EXPECT_EQ(resolve({0, "&Close", true}), 1);
    EXPECT_EQ(resolve({0, "Close", true}), 1) << "access-key markers may be left out";
    EXPECT_EQ(resolve({0, "Add File(s)...", true}), 2);
    EXPECT_EQ(resolve({0, "Go", true}), 3) << "an exact text wins over one without markers";
    // Two controls with the same text make the reference ambiguous, which throws rather than
    // picking one.
    EXPECT_THROW(resolve({0, "Twice", true}), UnexpectedUi);
    EXPECT_THROW(resolve({0, "Name:", true}), UnexpectedUi) << "labels without id cannot be acted on";
    EXPECT_THROW(resolve({0, "Nothing", true}), UnexpectedUi);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each test gets a temporary folder named after the process id and the test name, so separate
// processes and tests never share a ui.log. SetUp creates the folder and TearDown removes it with
// its contents; failures collects every message ScriptedUi reports through its callback.
class ScriptedUiTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("selvane-ui-script-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::string> failures;

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Builds a ScriptedUi over the parsed text, using the headless backend and the fixture's
    // ui.log. A malformed script throws ParseError here, before any UI object exists.
    std::unique_ptr<ScriptedUi> make(const std::string& text) {
        return std::make_unique<ScriptedUi>(parseScript(text), makeHeadlessScriptBackend(),
                                            (folder / "ui.log").string(),
                                            [this](const std::string& message) { failures.push_back(message); });
    }
    std::string log() { return readFile(folder / "ui.log"); }
};

TEST_F(ScriptedUiTest, DrivesDialogsAndLogsEveryEventInOrder) {
    // The order matters. answer Ok serves the top-level box, then comes the dialog step with its
    // actions. The last three steps are consumed from inside the Save handler while the dialog is
    // still running.
    auto ui = make(
        "answer Ok\n"
        "dialog \"Selvane\"\n"
        "  type 1 \"Ada\"\n"
        "  expect 1 text \"Ada\"\n"
        "  click \"&Save\"\n"
        "answer No contains \"save\"\n"
        "files \"/a.pdf\" filter 2\n"
        "folder \"/out/\"\n");
    // The first messageBox consumes "answer Ok" and returns kAnswerOk.
    EXPECT_EQ(ui->messageBox("Error initializing MAPI", "Selvane", Buttons::Ok, Icon::Error), kAnswerOk);
    testing::TestDialog dialog("Selvane", {{1, ControlKind::Edit, "", {}}, {2, ControlKind::Button, "&Save", {}}});
    // The click on "&Save" resolves to id 2, so this handler runs during runModal. The nested box
    // matches "answer No contains" because its text holds "save", and endDialog ends the modal
    // loop with kIdOk.
    dialog.command = [&](testing::TestDialog& self, int id, Event, int) {
        if (id != 2) return;
        ui->messageBox("Do you want to save the contact?", "Selvane", Buttons::YesNoCancel, Icon::Question,
                       &self.window());
        OpenFileRequest request{"Import", "A|*.a|B|*.b||", 1};
        auto files = ui->openFiles(request);
        // openFiles writes the script's filter 2 back into the request in place of the 1 passed
        // in, and the log line shows the new index.
        EXPECT_EQ(request.filterIndex, 2);
        // The trailing slash of "/out/" in the script is dropped from the returned path.
        EXPECT_EQ(ui->browseFolder({"Pick"}), std::optional<std::string>("/out"));
        self.window().endDialog(kIdOk);
    };
    EXPECT_EQ(ui->runModal(dialog), kIdOk);
    // pending() is zero only when every script step was consumed.
    EXPECT_EQ(ui->pending(), 0u);
    // The streamed message is built only when the expectation fails, so front() is called only on
    // a non-empty vector.
    EXPECT_TRUE(failures.empty()) << failures.front();
    // The log has one line per box, dialog, files or folder event, in the order they happened.
    // Typing, expecting and clicking add no lines, and the nested box names its owner by the
    // dialog's caption.
    EXPECT_EQ(log(),
              "box caption \"Selvane\" buttons Ok icon Error text \"Error initializing MAPI\" answer Ok\n"
              "dialog \"Selvane\"\n"
              "box caption \"Selvane\" buttons YesNoCancel icon Question owner \"Selvane\" text \"Do you want to "
              "save the contact?\" answer No\n"
              "files title \"Import\" filter \"A|*.a|B|*.b||\" index 2 -> \"/a.pdf\"\n"
              "folder title \"Pick\" -> \"/out\"\n");
}

TEST_F(ScriptedUiTest, ReportsTheFirstUnexpectedEventAndUnreachedSteps) {
    struct Case {
        const char* script;
        std::function<void(ScriptedUi&)> run;
        const char* mentions;
        bool throws = true;
    };
    // Each case shows another way a run goes wrong. Each must report exactly one failure and leave
    // "unexpected " in the log.
    const Case cases[] = {
        {"", [](ScriptedUi& ui) { ui.messageBox("Please enter a password", "S", Buttons::Ok, Icon::Error); },
         "Please enter a password"},
        {"dialog \"A\"\n  click 5\n",
         [](ScriptedUi& ui) {
             // The fifth spec field marks control 5 disabled, so the script's click fails instead
             // of reaching the dialog.
             testing::TestDialog dialog("A", {{5, ControlKind::Button, "x", {}, kDisabled}});
             ui.runModal(dialog);
         },
         "script line 2: click: disabled control 5"},
        {"dialog \"A\"\n  expect 5 checked\n",
         [](ScriptedUi& ui) {
             testing::TestDialog dialog("A", {{5, ControlKind::CheckBox, "x", {}}});
             ui.runModal(dialog);
         },
         "control 5 is not checked"},
        {"dialog \"A\"\n",
         [](ScriptedUi& ui) {
             // The dialog step has no actions, so nothing closes the dialog and runModal fails
             // with it still open.
             testing::TestDialog dialog("A");
             ui.runModal(dialog);
         },
         "still open"},
        {"answer Ok\nfolder \"/x\"\n", [](ScriptedUi& ui) { ui.finish(); }, "2 script step(s) not reached", false},
    };
    for (const Case& c : cases) {
        // failures belongs to the fixture and is shared by every case, so it is cleared before
        // each new ScriptedUi.
        failures.clear();
        auto ui = make(c.script);
        // finish() reports unreached steps through the callback without throwing, which is why
        // that case sets throws to false.
        if (c.throws) {
            EXPECT_THROW(c.run(*ui), UnexpectedUi) << c.script;
        } else {
            c.run(*ui);
        }
        ASSERT_EQ(failures.size(), 1u) << c.script;
        EXPECT_THAT(failures[0], HasSubstr(c.mentions));
        EXPECT_THAT(log(), HasSubstr("unexpected ")) << c.script;
    }
}

// ---------------------------------------------------------------- whole programs

struct RunResult {
    // Stays -1 when popen fails or the program does not exit normally.
    int status = -1;
    std::string output;
};

// Runs the gallery program with this environment; standard error joins the output.
RunResult runGallery(const std::string& environment) {
    // The environment assignments prefix the command, so the shell sets them for the gallery
    // process only. SELVANE_BINARY_DIR must be a string literal, since it is joined to the path at
    // compile time.
    std::string command = environment + " " SELVANE_BINARY_DIR "/tools/selvane_ui_gallery 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    // pclose waits for the program and returns its wait status, which WIFEXITED and WEXITSTATUS
    // decode.
    int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST_F(ScriptedUiTest, GalleryProgramRunsItsScriptHeadless) {
    std::filesystem::path script = SELVANE_SOURCE_DIR "/docs/ui-gallery/control-gallery.script";
    // The paths are wrapped in single quotes so that folder names with spaces stay one shell word.
    RunResult run = runGallery("SELVANE_UI=headless SELVANE_UI_SCRIPT='" + script.string() + "' SELVANE_UI_LOG='" +
                               (folder / "ui.log").string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // Standard error is merged into this output, so any extra message on a clean run fails this
    // exact comparison.
    EXPECT_EQ(run.output, "ok\n");
    std::string text = log();
    EXPECT_THAT(text, HasSubstr("dialog \"Selvane - Control Gallery\"\n"));
    EXPECT_THAT(text, HasSubstr("text \"Send the information now?\" answer Yes\n"));
    EXPECT_THAT(text, HasSubstr("dialog \"Selvane - Details\"\n"));
}

TEST_F(ScriptedUiTest, GalleryProgramStopsWithStatusThreeOnTheUnexpected) {
    // Each std::ofstream is a temporary, so its file is flushed and closed at the end of the
    // statement, before the gallery reads it.
    std::ofstream(folder / "wrong.script") << "dialog \"Selvane - Control Gallery\"\n"
                                              "  click \"&Message...\"\n"
                                              "  click \"OK\"\n";
    std::ofstream(folder / "broken.script") << "dialog Selvane\n";
    std::ofstream(folder / "short.script") << "dialog \"Selvane - Control Gallery\"\n  click \"OK\"\nanswer Ok\n";
    struct Case {
        const char* script;
        int status;
        const char* mentions;
    };
    // A script that leaves the gallery's message box unanswered, or whose steps are not all
    // reached, gives status 3. An unparsable script gives status 1 and a message naming its line.
    const Case cases[] = {
        {"wrong.script", 3, "Send the information now?"},
        {"broken.script", 1, "line 1"},
        {"short.script", 3, "not reached"},
    };
    for (const Case& c : cases) {
        // The log is removed before each run so that a log left by an earlier case cannot satisfy
        // the check.
        std::filesystem::remove(folder / "ui.log");
        RunResult run = runGallery("SELVANE_UI=headless SELVANE_UI_SCRIPT='" + (folder / c.script).string() +
                                   "' SELVANE_UI_LOG='" + (folder / "ui.log").string() + "'");
        EXPECT_EQ(run.status, c.status) << c.script << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.mentions)) << c.script;
        // The status 1 parse failure is checked on the output only.
        if (c.status == 3) {
            EXPECT_THAT(log(), HasSubstr(c.mentions)) << c.script;
        }
    }
    // A SELVANE_UI value the gallery does not know ends with status 1 and a message naming the
    // variable.
    RunResult unknown = runGallery("SELVANE_UI=teletype");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.output, HasSubstr("unknown SELVANE_UI"));
}

}  // namespace
}  // namespace selvane::ui::script
