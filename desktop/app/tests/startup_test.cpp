/*
 * Tests start-up: how CSelvaneCommandLineInfo joins parameters, how extensions are found and
 * matched, and what CSelvaneApp::InitInstance does under a headless UI fed scripted answers and
 * dialogs. The StartUp fixture makes program, elsewhere and incoming folders in a fresh temporary
 * root, starts in elsewhere and passes the program folder to the app. Each test can therefore tell
 * whether the book beside the program or the working folder was used. The last test forks the
 * built program and drives it through environment variables and a UI script.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "selvane/addressbook/address_book_dialog.h"
#include "selvane/addressbook/messages.h"
#include "selvane/app/command_line_info.h"
#include "selvane/app/selvane_app.h"
#include "selvane/job/encrypt_job_dialog.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::app {
namespace {

namespace fs = std::filesystem;
namespace text = addressbook::text;

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

// The book begins with a newline before its first record; appended records follow after another
// newline, as the book() checks below expect.
const std::string kAnn = "\nAnn,Lee,ann@x.org,1a2b,Home";
const std::string kBob = "Bob,Ray,bob@x.org,3c4d,Office";

struct CommandLineCase {
    std::string name;
    std::vector<std::string> parameters;
    std::string text;
    int count;
    bool document;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, JoinsEveryParameter) {
    const auto& c = GetParam();
    // argv[0] stands for the program name, which ParseCommandLine skips; the casts only fit the
    // char** signature.
    std::vector<char*> argv = {const_cast<char*>("selvane")};
    for (const auto& p : c.parameters) argv.push_back(const_cast<char*>(p.c_str()));
    CSelvaneCommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(info.argumentText(), c.text);
    EXPECT_EQ(info.argumentCount(), c.count);
    EXPECT_EQ(info.hasDocument(), c.document);
}

// An empty parameter still counts as one, but the empty text means no document; "-x" joins as "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandLineCase{"none", {}, "", 0, false},
                      CommandLineCase{"one_path", {"/home/u/AnnContact.qrnc"}, "/home/u/AnnContact.qrnc", 1, true},
                      CommandLineCase{"unquoted_blanks", {"/home/u/My", "Ann", "Contact.qrnc"},
                                      "/home/u/My Ann Contact.qrnc", 3, true},
                      CommandLineCase{"flag_loses_its_dash", {"-x", "AnnContact.qrnc"}, "x AnnContact.qrnc", 2, true},
                      CommandLineCase{"empty_parameter", {""}, "", 1, false}),
    [](const auto& info) { return info.param.name; });

TEST(Extension, FromTheLastDotAndCaseSensitive) {
    EXPECT_EQ(extensionOf("/a.b/Ann Contact.qrnc"), ".qrnc");
    EXPECT_EQ(extensionOf("no-dot"), "no-dot");
    for (auto routed : {".QRN", ".qrn", ".QRNC", ".qrnc", ".qrna", ".QRNA"}) EXPECT_TRUE(isRoutedExtension(routed));
    // Matching is exact, so ".QRNa" and ".Qrn" are not routed.
    for (auto other : {".Qrn", ".Qrnc", ".txt", ".QRNa", "no-dot", ""}) EXPECT_FALSE(isRoutedExtension(other)) << other;
}

// A program folder with or without a default book, and a working folder elsewhere.
class StartUp : public ::testing::Test {
protected:
    // Starting in elsewhere means that only the app's own chdir can make the program folder
    // current; TearDown restores the previous folder before removing the root.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "selvane-start-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        program_ = root_ / "program";
        elsewhere_ = root_ / "elsewhere";
        incoming_ = root_ / "incoming";
        fs::create_directories(program_);
        fs::create_directories(elsewhere_);
        fs::create_directories(incoming_);
        previous_ = fs::current_path();
        fs::current_path(elsewhere_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // The trailing "/" is part of the folder given to the app; the contact count is taken before
    // the app goes out of scope.
    bool start(std::vector<std::string> parameters) {
        std::vector<char*> argv = {const_cast<char*>("selvane")};
        for (auto& p : parameters) argv.push_back(p.data());
        CSelvaneApp app(program_.string() + "/");
        const bool result = app.InitInstance(static_cast<int>(argv.size()), argv.data());
        contacts_ = app.store().contacts().size();
        return result;
    }
    // The default book in the program folder, named as these tests expect it.
    std::string book() const { return readFile(program_ / "AddressBook.QRNA"); }

    fs::path root_;
    fs::path program_;
    fs::path elsewhere_;
    fs::path incoming_;
    fs::path previous_;
    std::size_t contacts_ = 0;
    ui::ScopedHeadlessUi ui_;
    // The suite's mail library, named outright: this test program lives outside
    // the suite folder, and a sanitizer's dlopen does not search beside its caller.
    platform::testing::ScopedEnv mapiLibrary_{"SELVANE_MAPI_LIBRARY", std::string(SELVANE_SUITE_DIR) + "/libmapi32.so"};
};

// A different book in the working folder is a decoy: one contact and the folder check show the
// program folder's book was loaded. Clicking Exit ends the main window.
TEST_F(StartUp, WithoutArgumentLoadsTheBookBesideTheProgramAndRunsTheMainWindow) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    writeFile(elsewhere_ / "AddressBook.QRNA", "\nNot,Me,no@x.org,1,Home");
    ui_->inDialog("Selvane", [](ui::DialogDriver& d) { d.click(job::CEncryptJobDialog::kExit); });
    EXPECT_FALSE(start({}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_EQ(contacts_, 1u);
    EXPECT_EQ(fs::current_path(), program_) << "the program folder is the working folder";
}

// With no book anywhere, the scripted steps must come in this order: the no-address-book message,
// the address-book dialog, then the main window. A pending count of 0 shows each step was used.
TEST_F(StartUp, WithoutArgumentOrBookSaysSoThenOffersTheAddressBook) {
    ui_->answer(ui::kAnswerOk, std::string(text::kNoAddressBook));
    ui_->inDialog(std::string(addressbook::CAddressBookDialog::kCaption),
                  [](ui::DialogDriver& d) { d.click(addressbook::CAddressBookDialog::kClose); });
    // Then the main window.
    ui_->inDialog("Selvane", [](ui::DialogDriver& d) { d.click(job::CEncryptJobDialog::kExit); });
    EXPECT_FALSE(start({}));
    EXPECT_EQ(ui_->pending(), 0u);
}

class Routed : public StartUp, public ::testing::WithParamInterface<std::string> {};

// One message box and no dialogs: a routed import ends without the main window and appends Bob
// after a newline.
TEST_P(Routed, ImportsIntoTheDefaultBookAndEnds) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    const fs::path file = incoming_ / ("BobContact" + GetParam());
    writeFile(file, kBob);
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    EXPECT_FALSE(start({file.string()}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_TRUE(ui_->dialogsShown().empty()) << "no main window";
    EXPECT_EQ(book(), kAnn + "\n" + kBob);
}

INSTANTIATE_TEST_SUITE_P(Extensions, Routed, ::testing::Values(".QRN", ".qrn", ".QRNC", ".qrnc", ".qrna", ".QRNA"));

class NotRouted : public StartUp, public ::testing::WithParamInterface<std::string> {};

// An unrouted file changes nothing and shows nothing.
TEST_P(NotRouted, EndsAtOnceWithoutAWord) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    const fs::path file = incoming_ / ("BobContact" + GetParam());
    writeFile(file, kBob);
    EXPECT_FALSE(start({file.string()}));
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_TRUE(ui_->dialogsShown().empty());
    EXPECT_EQ(book(), kAnn);
}

INSTANTIATE_TEST_SUITE_P(Extensions, NotRouted, ::testing::Values(".Qrn", ".Qrnc", ".txt", ""));

// The joined text names "Bob Ray Contact.qrnc"; the double-blank file is a near miss that the
// joined text cannot name.
TEST_F(StartUp, UnquotedPathWithBlanksIsJoinedAndImported) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    writeFile(incoming_ / "Bob  Ray Contact.qrnc", kBob);  // two blanks in a row do not survive the split
    writeFile(incoming_ / "Bob Ray Contact.qrnc", kBob);
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    EXPECT_FALSE(start({(incoming_ / "Bob").string(), "Ray", "Contact.qrnc"}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(book(), kAnn + "\n" + kBob);
}

// Without a default book, the import creates one holding only Bob and shows only its own message,
// unlike start-up without a document.
TEST_F(StartUp, ContactFileWithoutADefaultBookShowsOnlyTheImportsMessages) {
    writeFile(incoming_ / "BobContact.qrnc", kBob);
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    EXPECT_FALSE(start({(incoming_ / "BobContact.qrnc").string()}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(book(), "\n" + kBob);
    EXPECT_TRUE(fs::is_empty(elsewhere_)) << "nothing is written in the starting folder";
}

// The store treats this contact as already present, even though its names and letter case differ,
// so the question appears; Cancel leaves the book as it was.
TEST_F(StartUp, ContactAlreadyPresentAsksAndCancelAddsNothing) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    writeFile(incoming_ / "AnnContact.qrnc", "Annie,Li,ANN@x.org,1a2b,HOME");
    ui_->answer(ui::kAnswerCancel, "An entry is already present");
    EXPECT_FALSE(start({(incoming_ / "AnnContact.qrnc").string()}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(book(), kAnn);
}

// A routed name with no file behind it ends with the invalid-file-name message and the book
// untouched.
TEST_F(StartUp, MissingRoutedFileSaysInvalidFileName) {
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    ui_->answer(ui::kAnswerOk, std::string(text::kInvalidFileName));
    EXPECT_FALSE(start({(incoming_ / "GoneContact.qrnc").string()}));
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(book(), kAnn);
}

// The real program under a script: it finds its book beside itself from
// /proc/self/exe wherever it is started.
TEST_F(StartUp, ProgramRunUnderAScriptImportsBesideItself) {
    // Copying the built program into the program folder makes /proc/self/exe point there, so the
    // book must be found beside the copy.
    const fs::path suiteProgram = fs::path(SELVANE_SUITE_DIR) / "selvane";
    ASSERT_TRUE(fs::exists(suiteProgram));
    fs::copy_file(suiteProgram, program_ / "selvane");
    writeFile(program_ / "AddressBook.QRNA", kAnn);
    writeFile(incoming_ / "Bob Contact.qrnc", kBob);
    writeFile(root_ / "run.script", "answer Ok contains \"New Contact(s) has been added to Selvane\"\n");

    // The child inherits elsewhere as its working folder and gets the path split into two
    // parameters, as a shell would split it without quotes. _exit(127) is reached only if execl
    // fails.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("SELVANE_UI", "headless", 1);
        ::setenv("SELVANE_UI_SCRIPT", (root_ / "run.script").c_str(), 1);
        ::setenv("SELVANE_UI_LOG", (root_ / "run.log").c_str(), 1);
        const std::string program = (program_ / "selvane").string();
        const std::string first = (incoming_ / "Bob").string();
        ::execl(program.c_str(), "selvane", first.c_str(), "Contact.qrnc", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Exit status 0 and a log holding exactly one box answered Ok show that the script was
    // followed; the log is printed if the status differs.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(root_ / "run.log");
    EXPECT_EQ(readFile(root_ / "run.log"),
              "box caption \"Selvane\" buttons Ok icon None text \"New Contact(s) has been added to Selvane\" "
              "answer Ok\n");
    EXPECT_EQ(book(), kAnn + "\n" + kBob);
    // Nothing is written in the starting folder.
    EXPECT_TRUE(fs::is_empty(elsewhere_));
}

}  // namespace
}  // namespace selvane::app
