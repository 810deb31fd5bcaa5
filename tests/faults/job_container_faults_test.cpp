// Containers under a failing disk: `selvane` encrypts a file beside itself
// with "Delete Original File(s) After Encrypting" ticked and an older
// container in the way, while writes in that folder fail, are refused or the
// program is killed mid-write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "fault_support.h"

namespace selvane::faults {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The expected content of the document, compared byte for byte after the killed run.
const std::string kDocument(150000, 'r');
constexpr char kOldContainer[] = "an earlier container";

class JobContainerFaults : public ::testing::Test {
protected:
    JobContainerFaults() {
        fs::create_directories(program_);
        fs::create_directories(work_);
        // Each test gets its own copy of the program in the scratch folder, with the address book
        // written beside that copy.
        fs::copy_file(fs::path(SELVANE_SUITE_DIR) / "selvane", program_ + "/selvane");
        WriteWhole(program_ + "/AddressBook.QRNA", "\nAnn,Lee,ann@x.org,1a2b,Home");
        WriteWhole(document_, kDocument);
        // An older container already sits at the output name, so the encryption has to replace it
        // and the tests can check that it survives a failure.
        WriteWhole(document_ + ".qrn", kOldContainer);
    }

    // Adds the document, sends it to Ann, deletes originals, replaces the old container.
    ProgramRun encrypt(const std::string& after, const Environment& faults) {
        // `after` is appended after the confirmation answer. The disk tests use it to expect the
        // error box, and the killed run leaves it empty.
        WriteWhole(scratch_.File("run.script"),
                   "dialog \"Selvane\"\n"
                   "  click \"Add File(s)...\"\n"
                   "  select 1521 0\n"
                   "  click \"-->\"\n"
                   "  click \"Delete Original File(s) After Encrypting\"\n"
                   "  click \"&Encrypt\"\n"
                   "  click \"E&xit\"\n"
                   "files \"" + document_ + "\"\n"
                   "dialog \"Selvane\"\n"
                   "  click \"Yes\"\n" + after);
        // The UI, registry and mail variables are assigned after the caller's faults, so they
        // override any of the same names.
        Environment env = faults;
        env["SELVANE_UI"] = "headless";
        env["SELVANE_UI_SCRIPT"] = scratch_.File("run.script");
        env["SELVANE_UI_LOG"] = scratch_.File("run.log");
        env["SELVANE_REGISTRY_DIR"] = scratch_.File("registry");
        // The window loads the mail client library at start; a stand-in keeps
        // that independent of what this machine has.
        env["SELVANE_MAPI_LIBRARY"] = SELVANE_MAPI_RECORDING_LIBRARY;
        env["SELVANE_MAPI_RECORD"] = scratch_.File("mapi.record");
        // The old log is removed first, so uiLog shows only this run.
        fs::remove(scratch_.File("run.log"));
        // The injector is preloaded only when fault variables were given.
        return RunProgram({program_ + "/selvane"}, env, !faults.empty());
    }
    std::string uiLog() const { return ReadWhole(scratch_.File("run.log")); }
    std::string faultLog() const { return ReadWhole(scratch_.File("faults.log")); }

    // scratch_ must be declared before the members below. Members are initialized in declaration
    // order, and those members call scratch_.File.
    platform::testing::ScratchFolder scratch_;
    const std::string program_ = scratch_.File("suite");
    const std::string work_ = scratch_.File("work");
    const std::string document_ = work_ + "/report.txt";
};

class JobContainerDiskFaults : public JobContainerFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(JobContainerDiskFaults, FailureIsReportedAndTheOriginalAndOldContainerStay) {
    const auto before = Snapshot(work_);
    // The fault log path is passed so the test can check afterwards that a fault really fired.
    const ProgramRun run = encrypt("answer Ok contains \"1 file(s) could not be encrypted\"\n",
                                   FaultEnvironment(GetParam(), work_, scratch_.File("faults.log")));
    // An empty fault log would mean the run tested nothing, so the test stops here.
    ASSERT_THAT(faultLog(), Not(IsEmpty())) << "the fault was never injected";
    EXPECT_EQ(run.exitCode, 0) << run.output << uiLog();
    // The doubled backslashes match a literal backslash-n, the way the UI log records line breaks
    // in message text.
    EXPECT_THAT(uiLog(), HasSubstr("were left as they were:\\n\\n" + document_ + "\\n"));
    // Whole-folder equality checks three things at once: the original still exists, the old
    // container is unchanged, and no new file was left behind.
    EXPECT_EQ(Snapshot(work_), before) << "the original was deleted, the container changed or a temporary stayed";
}

INSTANTIATE_TEST_SUITE_P(Faults, JobContainerDiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

TEST_F(JobContainerFaults, KilledWhileWritingKeepsTheOriginalAndTheOldContainer) {
    // No answer lines are scripted, because the program is killed before any later dialog.
    const ProgramRun run = encrypt("", FaultEnvironment(kKilledDuringWrite, work_, scratch_.File("faults.log")));
    ASSERT_EQ(run.signal, SIGKILL) << run.output << uiLog();
    EXPECT_EQ(ReadWhole(document_), kDocument);
    EXPECT_EQ(ReadWhole(document_ + ".qrn"), kOldContainer);
    for (const auto& [name, content] : Snapshot(work_)) {
        if (name == "report.txt" || name == "report.txt.qrn") continue;
        // Apart from the original and the old container, any file left must carry the hidden
        // temporary prefix.
        EXPECT_THAT(name, StartsWith(".report.txt.qrn.")) << "only the killed writer's hidden temporary";
    }
}

}  // namespace
}  // namespace selvane::faults
