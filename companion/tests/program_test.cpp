// The tobrin program as the desktop starts it: a scripted user, a recording
// opener, and its exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "selvane/engine/engine.h"
#include "test_support.h"

namespace selvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the built tobrin binary as a child process. It gives the child a private TMP, a machine-id
// file read by both processes, and an opener that records what the program asks it to open.
class TobrinProgramTest : public ::testing::Test {
protected:
    TempDir temp;
    std::string tmp = temp / "tmp";
    std::string machineId = temp / "machine-id";
    // Another computer's identity, for this process and the program alike.
    ScopedEnv machine{"SELVANE_MACHINE_ID_FILE", machineId};
    RecordingOpener opener{temp.path()};

    TobrinProgramTest() {
        std::filesystem::create_directories(tmp);
        // A fixed identity is written before any test starts the program.
        WriteFile(machineId, "5f1e0c2a9b7d4e3f8a6b5c4d3e2f1a0b\n");
    }

    // Builds one shell command that passes the UI script, opener, registry folder and TMP through
    // env. Every path and argument is quoted so that blanks survive, and ui selects the back end,
    // headless by default.
    CommandOutput runTobrin(const std::string& script, const std::vector<std::string>& arguments,
                            const std::string& ui = "headless") {
        WriteFile(temp / "ui.script", script);
        std::string command = "env SELVANE_UI=" + ui + " SELVANE_UI_SCRIPT=" +
                              ShellQuote(temp / "ui.script") + " SELVANE_OPENER=" +
                              ShellQuote(temp / "opener.sh") + " SELVANE_REGISTRY_DIR=" +
                              ShellQuote(temp / "registry") + " TMP=" + ShellQuote(tmp) + " " +
                              ShellQuote(std::string(SELVANE_SUITE_DIR) + "/tobrin");
        for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
        return RunCommand(command);
    }
};

// With no arguments the scripted user fills in the contact form, and OK opens a registration
// address. Its fields are percent-encoded, so "@" becomes %40.
TEST_F(TobrinProgramTest, WithoutDocumentsSendsTheContactInformation) {
    const CommandOutput run = runTobrin(
        "dialog \"Tobrin - Send Contact Information\"\n"
        "  type 1001 \"Ada\"\n"
        "  type 1002 \"Lovelace\"\n"
        "  type 1003 \"ada@example.org\"\n"
        "  choose 1004 \"Laptop\"\n"
        "  click \"OK\"\n",
        {});
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_THAT(opener.targets(),
                ElementsAre("https://www.selvane.example/Emails/TobrinEmail/Registration.aspx?hostid=" +
                            engine::hostIdText() +
                            "&fname=Ada&lname=Lovelace&email=ada%40example.org&location=Laptop"
                            "&version=38"));
}

// The container names only computer "1", so this identity is refused. The authorization offer is
// accepted and the contact dialog cancelled, leaving exit status 1, nothing opened and nothing in
// TMP.
TEST_F(TobrinProgramTest, ForeignDocumentLeadsToTheContactDialog) {
    const std::string plain = temp / "plain.txt";
    const std::string container = temp / "their report.qrn";
    WriteFile(plain, "not for this computer");
    engine::EncryptOptions options;
    options.computerIds = {"1"};
    ASSERT_EQ(engine::encryptFile(plain, container, options), engine::kOk);

    const CommandOutput run = runTobrin(
        "answer Ok contains \"You need to obtain authorization\"\n"
        "dialog \"Tobrin - Send Contact Information\"\n"
        "  click \"Cancel\"\n",
        {container});
    EXPECT_EQ(run.exitCode, 1) << run.text;
    EXPECT_THAT(opener.targets(), IsEmpty());
    EXPECT_THAT(ListFolder(tmp), IsEmpty());
}

// An unknown back end makes the program print a message and exit with 1.
TEST_F(TobrinProgramTest, NoUserInterfaceMeansExitStatusOne) {
    const CommandOutput run = runTobrin("", {}, "no-such-back-end");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.text, HasSubstr("tobrin: no user interface could be started"));
}

}  // namespace
}  // namespace selvane::testing
