// Containers and decrypted documents written through the SDK's file entry
// points while the disk fails, refuses new files or the caller is killed: the
// call reports the failure and the output path keeps what it held.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Selvane_API.h"
#include "fault_support.h"

namespace selvane::faults {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

class ContainerFaults : public ::testing::Test {
protected:
    ContainerFaults() {
        fs::create_directories(out_);
        WriteWhole(scratch_.File("doc.txt"), std::string(200000, 'd'));
        EXPECT_EQ(encrypt(scratch_.File("doc.txt.qrn")), 0);
        WriteWhole(out_ + "/doc.txt.qrn", "an earlier container");
        WriteWhole(out_ + "/doc.txt", "an earlier document");
    }

    int encrypt(const std::string& to) {
        // This computer, so the same process can decrypt what it made.
        char id[16];
        std::snprintf(id, sizeof id, "%x", GetHostID(nullptr));
        const char* ids[] = {id};
        return SelvEncryptFile(scratch_.File("doc.txt").c_str(), to.c_str(), 0, ids, 1, "pw", nullptr);
    }
    int decrypt(const std::string& to) {
        return SelvDecryptFile(scratch_.File("doc.txt.qrn").c_str(), to.c_str(), "pw");
    }

    platform::testing::ScratchFolder scratch_;
    const std::string out_ = scratch_.File("out");
};

class ContainerDiskFaults : public ContainerFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(ContainerDiskFaults, CallFailsAndTheOutputKeepsItsContent) {
    const auto before = Snapshot(out_);
    {
        ArmedFault fault(GetParam(), out_);
        EXPECT_NE(encrypt(out_ + "/doc.txt.qrn"), 0);
        EXPECT_NE(decrypt(out_ + "/doc.txt"), 0);
        EXPECT_NE(encrypt(out_ + "/new.qrn"), 0);
        ASSERT_GT(fault.fired(), 0) << "the fault was never injected";
    }
    EXPECT_EQ(Snapshot(out_), before) << "an output changed or a temporary file stayed";
}

INSTANTIATE_TEST_SUITE_P(Faults, ContainerDiskFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

TEST_F(ContainerFaults, KilledCallerLeavesTheOldOutputs) {
    for (const std::string& target : {out_ + "/doc.txt.qrn", out_ + "/doc.txt"}) {
        const std::string old = ReadWhole(target);
        ASSERT_TRUE(KilledDuringWrite(out_, [&] { target.ends_with(".qrn") ? encrypt(target) : decrypt(target); }))
            << target;
        EXPECT_EQ(ReadWhole(target), old);
    }
    for (const auto& [name, content] : Snapshot(out_)) {
        if (name == "doc.txt" || name == "doc.txt.qrn") continue;
        EXPECT_THAT(name, StartsWith(".doc.txt")) << "only hidden temporaries of the killed writes";
    }
    // The leftovers do not stand in the way of the next call.
    EXPECT_EQ(encrypt(out_ + "/doc.txt.qrn"), 0);
    EXPECT_EQ(decrypt(out_ + "/doc.txt"), 0);
    EXPECT_EQ(ReadWhole(out_ + "/doc.txt"), std::string(200000, 'd'));
}

}  // namespace
}  // namespace selvane::faults
