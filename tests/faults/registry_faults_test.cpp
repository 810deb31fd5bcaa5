// Registry hives under a failing disk: `tobrin` started without documents
// stores the user's contact details in the current user's hive while writes
// in the registry folder fail, are refused or the program is killed mid-write.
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

// The message the not-saved error box must contain.
constexpr char kNotSaved[] = "Your contact information couldn't be saved.";

class RegistryFaults : public ::testing::Test {
protected:
    // The contact dialog filled in with this person and confirmed; `then` follows it.
    ProgramRun enterContact(const std::string& first, const std::string& then, const Environment& faults = {},
                            const std::string& last = "Lovelace", const std::string& email = "ada@example.org") {
        // The script fills in and confirms the contact dialog, then appends `then`, so a test can
        // expect a box after the save. The defaults give the person's last name and email.
        WriteWhole(scratch_.File("run.script"), "dialog \"Tobrin - Send Contact Information\"\n"
                                                "  type 1001 \"" + first + "\"\n"
                                                "  type 1002 \"" + last + "\"\n"
                                                "  type 1003 \"" + email + "\"\n"
                                                "  choose 1004 \"Laptop\"\n"
                                                "  click \"OK\"\n" + then);
        Environment env = faults;
        env["SELVANE_UI"] = "headless";
        env["SELVANE_UI_SCRIPT"] = scratch_.File("run.script");
        env["SELVANE_UI_LOG"] = scratch_.File("run.log");
        env["SELVANE_REGISTRY_DIR"] = registry_;
        // The opener is replaced by one that records what it was asked to open into the "opened"
        // file, which the tests read afterwards.
        env["SELVANE_OPENER"] = SELVANE_RECORDING_OPENER;
        env["SELVANE_RECORD_FILE"] = scratch_.File("opened");
        // The old log is removed first, so uiLog shows only this run.
        fs::remove(scratch_.File("run.log"));
        // The path is built by joining string literals, so SELVANE_SUITE_DIR must expand to a
        // string literal. The injector is preloaded only when faults are given.
        return RunProgram({SELVANE_SUITE_DIR "/tobrin"}, env, !faults.empty());
    }
    std::string uiLog() const { return ReadWhole(scratch_.File("run.log")); }
    std::string faultLog() const { return ReadWhole(scratch_.File("faults.log")); }

    // A first, fault-free run stores the first person, so every test starts with a hive that
    // already holds details to protect.
    void SetUp() override {
        const ProgramRun first = enterContact("Ada", "");
        ASSERT_EQ(first.exitCode, 0) << first.output << uiLog();
        ASSERT_THAT(ReadWhole(registry_ + "/HKEY_CURRENT_USER.hive"), HasSubstr("Ada"));
    }

    // scratch_ must be declared before registry_, because registry_ is initialized from it.
    platform::testing::ScratchFolder scratch_;
    const std::string registry_ = scratch_.File("registry");
};

class RegistryDiskFaults : public RegistryFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(RegistryDiskFaults, ContactDetailsNotSavedAreReportedAndTheHiveStays) {
    // Snapshot of the registry folder, compared after the faulty run.
    const auto before = Snapshot(registry_);
    const ProgramRun run = enterContact("Grace", "answer Ok contains \"" + std::string(kNotSaved) + "\"\n",
                                        FaultEnvironment(GetParam(), registry_, scratch_.File("faults.log")));
    // An empty fault log would mean the run tested nothing, so the test stops here.
    ASSERT_THAT(faultLog(), Not(IsEmpty())) << "the fault was never injected";
    EXPECT_EQ(run.exitCode, 0) << run.output << uiLog();
    // Any change to the hive, or any file left behind, makes the snapshots differ.
    EXPECT_EQ(Snapshot(registry_), before) << "the hive changed or a temporary file stayed";
    // The form still opens: only the saving failed.
    EXPECT_THAT(ReadWhole(scratch_.File("opened")), HasSubstr("fname=Grace"));
}

INSTANTIATE_TEST_SUITE_P(Faults, RegistryDiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

// The five values of the contact details change together: a disk that fills
// at any point of the save leaves the old person or the new one, never a mix.
TEST_F(RegistryFaults, ContactDetailsAreStoredWholeOrNotAtAll) {
    // This holds the first person's saved hive; it is restored before every attempt.
    const std::string hive = registry_ + "/HKEY_CURRENT_USER.hive";
    const std::string ada = ReadWhole(hive);
    // Each pass lets `skip` creations succeed and fails the next one, reaching the first five
    // creations of the save.
    for (long skip = 0; skip < 5; ++skip) {
        // Restoring the hive and deleting the fault log make each pass start alike, and let an
        // empty log mean no fault fired in this pass.
        WriteWhole(hive, ada);
        fs::remove(scratch_.File("faults.log"));
        // This fault is not one of the table's rows: creation fails with a full disk.
        const Fault fullDisk{"FullDiskAtCreate", "create", "ENOSPC"};
        // The script expects the not-saved box only when the very first creation fails; later
        // skips script no answer line.
        const ProgramRun run = enterContact(
            "Grace", skip == 0 ? "answer Ok contains \"" + std::string(kNotSaved) + "\"\n" : "",
            FaultEnvironment(fullDisk, registry_, scratch_.File("faults.log"), skip), "Hopper", "grace@example.org");
        EXPECT_EQ(run.exitCode, 0) << "fault after " << skip << " creations\n" << run.output << uiLog();
        const std::string stored = ReadWhole(hive);
        // The values are matched with their quotes, so a name matches only as a whole stored
        // string.
        const bool old = stored.find("\"Ada\"") != std::string::npos &&
                         stored.find("\"Lovelace\"") != std::string::npos &&
                         stored.find("\"ada@example.org\"") != std::string::npos;
        const bool fresh = stored.find("\"Grace\"") != std::string::npos &&
                           stored.find("\"Hopper\"") != std::string::npos &&
                           stored.find("\"grace@example.org\"") != std::string::npos;
        // Exactly one of the two people must be stored in full; neither, or parts of both, fails
        // the test.
        EXPECT_TRUE(old != fresh) << "fault after " << skip << " creations left:\n" << stored;
        // The new person must be stored exactly when no fault fired. For example, if the save
        // makes only two creations, a skip of 3 never fires, the log stays empty and the new
        // details must be present.
        EXPECT_EQ(fresh, faultLog().empty()) << "fault after " << skip << " creations";
    }
}

TEST_F(RegistryFaults, KilledWhileWritingLeavesTheHiveWholeAndReadable) {
    const std::string hive = registry_ + "/HKEY_CURRENT_USER.hive";
    const std::string old = ReadWhole(hive);
    const ProgramRun run =
        enterContact("Grace", "", FaultEnvironment(kKilledDuringWrite, registry_, scratch_.File("faults.log")));
    // The run must end by SIGKILL; otherwise the hive check below would test nothing.
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    // The hive must be byte-identical to the one from SetUp.
    EXPECT_EQ(ReadWhole(hive), old);
    // The next start reads the old details back into the dialog and saves anew.
    WriteWhole(scratch_.File("run.script"), "dialog \"Tobrin - Send Contact Information\"\n"
                                            "  expect 1001 text \"Ada\"\n"
                                            "  type 1001 \"Grace\"\n"
                                            "  click \"OK\"\n");
    // The rerun has no injector. Its script first expects the surviving first name in the dialog
    // and then saves a new one.
    const ProgramRun again = RunProgram({SELVANE_SUITE_DIR "/tobrin"},
                                        {{"SELVANE_UI", "headless"},
                                         {"SELVANE_UI_SCRIPT", scratch_.File("run.script")},
                                         {"SELVANE_UI_LOG", scratch_.File("run.log")},
                                         {"SELVANE_REGISTRY_DIR", registry_},
                                         {"SELVANE_OPENER", SELVANE_RECORDING_OPENER},
                                         {"SELVANE_RECORD_FILE", scratch_.File("opened")}},
                                        false);
    EXPECT_EQ(again.exitCode, 0) << again.output << uiLog();
    // The new name reaches the hive, so the surviving file was still usable for writing.
    EXPECT_THAT(ReadWhole(hive), HasSubstr("Grace"));
    for (const auto& [name, content] : Snapshot(registry_)) {
        // No file name in the registry folder may contain ".damaged".
        EXPECT_THAT(name, Not(HasSubstr(".damaged"))) << "the old hive was taken for a damaged one";
    }
}

}  // namespace
}  // namespace selvane::faults
