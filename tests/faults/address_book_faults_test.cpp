// The address book under a failing disk: `selvane` imports a contact file
// named on its command line into the book beside itself while writes in its
// folder fail, are refused or the program is killed mid-write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fault_support.h"

namespace selvane::faults {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The book as it stands before an import, starting with a newline; a good import leaves kOldBook +
// "\n" + kBob, as the kill test expects.
const std::string kOldBook = "\nAnn,Lee,ann@x.org,1a2b,Home";
const std::string kBob = "Bob,Ray,bob@x.org,3c4d,Office";
// The box texts the headless UI script waits for; the import must show the first and never the
// second when the book cannot be written.
constexpr char kAppendFailed[] = "Error while opening a file in append mode";
constexpr char kAdded[] = "New Contact(s) has been added to Selvane";

class AddressBookFaults : public ::testing::Test {
protected:
    // The program is copied into its own folder because the book lives beside it, so each test
    // gets a private book and faults can target that folder alone.
    AddressBookFaults() {
        fs::create_directories(program_);
        fs::copy_file(fs::path(SELVANE_SUITE_DIR) / "selvane", program_ + "/selvane");
        WriteWhole(book_, kOldBook);
        WriteWhole(contact_, kBob);
    }

    // Imports the contact file with the program's user answering `script`.
    ProgramRun import(const std::string& script, const Environment& faults = {}) {
        WriteWhole(scratch_.File("run.script"), script);
        Environment env = faults;
        env["SELVANE_UI"] = "headless";
        env["SELVANE_UI_SCRIPT"] = scratch_.File("run.script");
        env["SELVANE_UI_LOG"] = scratch_.File("run.log");
        env["SELVANE_REGISTRY_DIR"] = scratch_.File("registry");
        // The log is removed so that uiLog() shows only this run's boxes.
        fs::remove(scratch_.File("run.log"));
        return RunProgram({program_ + "/selvane", contact_}, env, !faults.empty());
    }
    std::string uiLog() const { return ReadWhole(scratch_.File("run.log")); }
    std::string faultLog() const { return ReadWhole(scratch_.File("faults.log")); }

    platform::testing::ScratchFolder scratch_;
    const std::string program_ = scratch_.File("suite");
    const std::string book_ = program_ + "/AddressBook.QRNA";
    const std::string contact_ = scratch_.File("Bob Contact.qrnc");
};

class AddressBookDiskFaults : public AddressBookFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(AddressBookDiskFaults, ImportSaysTheBookCouldNotBeWrittenAndKeepsIt) {
    // Taken before the run so that any change to the book or a leftover temporary shows as a
    // difference.
    const auto before = Snapshot(program_);
    const ProgramRun run = import("answer Ok contains \"" + std::string(kAppendFailed) + "\"\n",
                                  FaultEnvironment(GetParam(), program_, scratch_.File("faults.log")));
    // An empty fault log would mean the run never met the fault and proved nothing.
    ASSERT_THAT(faultLog(), Not(IsEmpty())) << "the fault was never injected";
    // A failed append still ends the program normally, after the message.
    EXPECT_EQ(run.exitCode, 0) << run.output << uiLog();
    // One message, and no word of a contact added that is not in the book.
    EXPECT_EQ(uiLog(), "box caption \"Selvane\" buttons Ok icon None text \"" + std::string(kAppendFailed) +
                           "\" answer Ok\n");
    EXPECT_EQ(Snapshot(program_), before) << "the book changed or a temporary file stayed";
}

INSTANTIATE_TEST_SUITE_P(Faults, AddressBookDiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

TEST_F(AddressBookFaults, KilledWhileWritingLeavesTheOldBookAndTheNextImportWorks) {
    const ProgramRun run = import("", FaultEnvironment(kKilledDuringWrite, program_, scratch_.File("faults.log")));
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    // The injector logs paths read back through /proc, which are resolved, so the expected prefix
    // uses the canonical folder; the write hit the hidden temporary, not the book.
    ASSERT_THAT(faultLog(), StartsWith("write " + fs::canonical(program_).string() + "/.AddressBook.QRNA."));
    EXPECT_EQ(ReadWhole(book_), kOldBook);
    for (const auto& [name, content] : Snapshot(program_)) {
        if (name == "selvane" || name == "AddressBook.QRNA") continue;
        // Only the killed writer's own hidden temporary, never a second book.
        EXPECT_THAT(name, StartsWith(".AddressBook.QRNA.")) << name;
    }

    // Runs again without faults: the leftover temporary must not block the append of Bob.
    const ProgramRun again = import("answer Ok contains \"" + std::string(kAdded) + "\"\n");
    EXPECT_EQ(again.exitCode, 0) << again.output << uiLog();
    EXPECT_EQ(ReadWhole(book_), kOldBook + "\n" + kBob);
}

TEST_F(AddressBookFaults, ReadOnlyProgramFolderKeepsTheBook) {
    // Root ignores the mode bits, so the folder would not refuse anything.
    if (PermissionBitsDoNotStopUs()) GTEST_SKIP() << "permission bits do not stop root; see ReadOnlyFolder";
    const auto before = Snapshot(program_);
    fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramRun run = import("answer Ok contains \"" + std::string(kAppendFailed) + "\"\n");
    // Write permission comes back right after the run, before any check, so the scratch folder can
    // still be removed.
    fs::permissions(program_, fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 0) << run.output << uiLog();
    EXPECT_THAT(uiLog(), Not(HasSubstr(kAdded)));
    EXPECT_EQ(Snapshot(program_), before);
}

}  // namespace
}  // namespace selvane::faults
