// Decrypted copies under a failing disk: `tobrin` opens a document while
// writes in the temporary folder fail, are refused or the program is killed
// mid-write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fault_support.h"
#include "selvane/engine/engine.h"

namespace selvane::faults {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Each test starts with report.txt encrypted into report.qrn for this computer, then runs `tobrin`
// on it with its temporary folder under the test's control.
class DecryptedCopyFaults : public ::testing::Test {
protected:
    DecryptedCopyFaults() {
        fs::create_directories(tmp_);
        WriteWhole(scratch_.File("machine-id"), "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n");
        WriteWhole(scratch_.File("report.txt"), std::string(300000, 's'));
        engine::EncryptOptions options;
        options.computerIds = {engine::hostIdText()};
        // The computer id comes from the machine-id file set by machine_, the same file the child
        // is given, so `tobrin` counts as the same computer and may decrypt.
        EXPECT_EQ(engine::encryptFile(scratch_.File("report.txt"), document_, options), engine::kOk);
    }

    ProgramRun open(const std::string& script, const Environment& faults = {}) {
        WriteWhole(scratch_.File("run.script"), script);
        Environment env = faults;
        env["SELVANE_UI"] = "headless";
        env["SELVANE_UI_SCRIPT"] = scratch_.File("run.script");
        env["SELVANE_UI_LOG"] = scratch_.File("run.log");
        env["SELVANE_REGISTRY_DIR"] = scratch_.File("registry");
        env["SELVANE_MACHINE_ID_FILE"] = scratch_.File("machine-id");
        env["SELVANE_OPENER"] = SELVANE_RECORDING_OPENER;
        env["SELVANE_RECORD_FILE"] = scratch_.File("opened");
        // With withoutTmp_ TMP is removed from the child's environment while TMPDIR still points
        // at tmp_, so either way the copy lands in tmp_.
        env["TMP"] = withoutTmp_ ? std::nullopt : std::optional<std::string>(tmp_);
        env["TMPDIR"] = tmp_;
        fs::remove(scratch_.File("run.log"));
        return RunProgram({SELVANE_SUITE_DIR "/tobrin", document_}, env, !faults.empty());
    }
    std::string uiLog() const { return ReadWhole(scratch_.File("run.log")); }
    std::string faultLog() const { return ReadWhole(scratch_.File("faults.log")); }

    platform::testing::ScratchFolder scratch_;
    // Declared after scratch_, whose path it uses, and set before the constructor body runs, so
    // encryptFile already sees this machine-id file.
    platform::testing::ScopedEnv machine_{"SELVANE_MACHINE_ID_FILE", scratch_.File("machine-id")};
    const std::string tmp_ = scratch_.File("tmp");
    const std::string document_ = scratch_.File("report.qrn");
    bool withoutTmp_ = false;
};

class DecryptedCopyDiskFaults : public DecryptedCopyFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(DecryptedCopyDiskFaults, SaysTheCopyCouldNotBeMadeAndLeavesNothing) {
    // The escaped quotes survive as \" inside the quoted text of the UI script, which must match
    // the box exactly.
    const std::string box = "A temporary copy of \\\"" + document_ + "\\\" couldn't be made in " + tmp_ + ".";
    const ProgramRun run = open("answer Ok contains \"" + box + "\"\n",
                                FaultEnvironment(GetParam(), tmp_, scratch_.File("faults.log")));
    ASSERT_THAT(faultLog(), Not(IsEmpty())) << "the fault was never injected";
    // A copy that could not be made ends the run with exit code 1, unlike a successful open.
    EXPECT_EQ(run.exitCode, 1) << run.output << uiLog();
    // The box must name the temporary folder, not blame a missing authorization.
    EXPECT_THAT(uiLog(), Not(HasSubstr("authorization"))) << "a full disk is not a missing authorization";
    EXPECT_THAT(Snapshot(tmp_), IsEmpty());
    // The recording opener writes this file only when it is started, so its absence shows no
    // viewer was launched.
    EXPECT_FALSE(fs::exists(scratch_.File("opened"))) << "no viewer for a copy that was not made";
}

INSTANTIATE_TEST_SUITE_P(Faults, DecryptedCopyDiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

TEST_F(DecryptedCopyFaults, KilledWhileDecryptingLeavesOnlyPrivateFilesAndTheNextRunWorks) {
    const ProgramRun run = open("", FaultEnvironment(kKilledDuringWrite, tmp_, scratch_.File("faults.log")));
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    ASSERT_THAT(faultLog(), HasSubstr("write "));
    // Checks every entry left by the killed run: folders 0700 and files 0600, so the plaintext
    // written so far is readable by the owner alone.
    for (const auto& entry : fs::recursive_directory_iterator(tmp_)) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        if (S_ISDIR(info.st_mode)) {
            EXPECT_EQ(info.st_mode & 0777, 0700u) << entry.path();
        } else {
            EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
            // Plaintext only ever sits inside the private folder; the copy's
            // own name holds nothing yet.
            if (entry.path().parent_path() == tmp_) {
                // Directly in tmp_ only the copy's reserved name may stand, and it must still be
                // empty; any partial plaintext lies inside a private subfolder.
                EXPECT_EQ(info.st_size, 0) << entry.path();
            }
        }
    }

    // The name reserved by the killed run is still taken, so this copy gets report[2].txt where a
    // clean run gets report[1].txt.
    const ProgramRun again = open("");
    EXPECT_EQ(again.exitCode, 0) << again.output << uiLog();
    EXPECT_THAT(ReadWhole(scratch_.File("opened")), HasSubstr("report[2].txt"));
}

TEST_F(DecryptedCopyFaults, WithoutTmpTheCopyGoesToTmpdirAndIsRemoved) {
    withoutTmp_ = true;
    const ProgramRun run = open("");
    EXPECT_EQ(run.exitCode, 0) << run.output << uiLog();
    // The first copy is named report[1].txt in TMPDIR; after the program ends, tmp_ must hold
    // nothing.
    EXPECT_THAT(ReadWhole(scratch_.File("opened")), HasSubstr(tmp_ + "/report[1].txt"));
    EXPECT_THAT(Snapshot(tmp_), IsEmpty());
}

TEST_F(DecryptedCopyFaults, UnwritableTemporaryFolderIsNamed) {
    if (PermissionBitsDoNotStopUs()) GTEST_SKIP() << "permission bits do not stop root; see ReadOnlyFolder";
    // Read and search only, so creating the copy is refused; the box must still name the folder,
    // and the run ends with exit code 1.
    fs::permissions(tmp_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string box = "couldn't be made in " + tmp_ + ".";
    const ProgramRun run = open("answer Ok contains \"" + box + "\"\n");
    fs::permissions(tmp_, fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1) << run.output << uiLog();
    EXPECT_THAT(Snapshot(tmp_), IsEmpty());
}

}  // namespace
}  // namespace selvane::faults
