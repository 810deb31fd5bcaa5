// The Computer ID: a pure function of the machine id, never 0, and an override
// that lets a process act as another computer.
#include "engine_test_support.h"
#include "selvane/platform/testing/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace selvane::engine::testing {
namespace {

using platform::testing::ScopedEnv;

// %x gives lower-case digits with no prefix and no leading zeros; a 32-bit value needs at most 8
// digits, so 16 characters leave room for the terminator.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

class ComputerId : public EngineTest {};

TEST_F(ComputerId, DerivationIsStableDistinctAndIgnoresSurroundingSpace) {
    const std::uint32_t a = computerIdFromMachineId("4f3c2a1b0e9d8c7b6a5f4e3d2c1b0a99");
    const std::uint32_t b = computerIdFromMachineId("4f3c2a1b0e9d8c7b6a5f4e3d2c1b0a98");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, computerIdFromMachineId("4f3c2a1b0e9d8c7b6a5f4e3d2c1b0a99"));
    // Leading spaces and a trailing line feed are ignored, so a machine id read from a file with
    // its newline derives the same ID.
    EXPECT_EQ(a, computerIdFromMachineId("  4f3c2a1b0e9d8c7b6a5f4e3d2c1b0a99\n"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // Pinned: Computer IDs live in address books, so the derivation must never change.
    EXPECT_EQ(hex(a), "35bbad91");
    EXPECT_EQ(hex(computerIdFromMachineId("aaaa1111aaaa1111aaaa1111aaaa1111")), "ca32661");
}

TEST_F(ComputerId, ManyMachineIdsGiveNonZeroMostlyDistinctIds) {
    std::set<std::uint32_t> seen;
    // 20000 distinct inputs, each required to give a non-zero ID.
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t id = computerIdFromMachineId("machine-" + std::to_string(i));
        ASSERT_NE(id, 0u);
        seen.insert(id);
    }
    EXPECT_GE(seen.size(), 19990u);  // 32-bit values: a collision or two at most
    EXPECT_NE(computerIdFromMachineId(""), 0u);
}

TEST_F(ComputerId, OverrideFileActsAsAnotherComputer) {
    writeAll(path("machine-a"), textBytes("aaaa1111aaaa1111aaaa1111aaaa1111\n"));
    writeAll(path("machine-b"), textBytes("bbbb2222bbbb2222bbbb2222bbbb2222"));
    std::uint32_t first = 0;
    {
        ScopedEnv env("SELVANE_MACHINE_ID_FILE", path("machine-a"));
        first = hostId();
        // hostId takes its machine id from the file named by SELVANE_MACHINE_ID_FILE; the file's
        // line feed does not change the result.
        EXPECT_EQ(first, computerIdFromMachineId("aaaa1111aaaa1111aaaa1111aaaa1111"));
        EXPECT_EQ(hostIdText(), hex(first));
        // A repeated call gives the same value.
        EXPECT_EQ(hostId(), first);
    }
    {
        ScopedEnv env("SELVANE_MACHINE_ID_FILE", path("machine-b"));
        // Pointing the variable at another file changes the ID within the same process, so the
        // value is not fixed by the first call.
        EXPECT_NE(hostId(), first);
    }
}

TEST_F(ComputerId, MissingOverrideFileGetsARandomIdThatStays) {
    // The file's folder "state" does not exist yet.
    ScopedEnv env("SELVANE_MACHINE_ID_FILE", path("state/machine-id"));
    const std::uint32_t id = hostId();
    // The first call creates the file, including the missing folder.
    ASSERT_TRUE(std::filesystem::exists(path("state/machine-id")));
    EXPECT_EQ(hostId(), id);
    const Bytes stored = readAll(path("state/machine-id"));
    // The stored text, line feed included, derives the same ID, because surrounding space is
    // ignored.
    EXPECT_EQ(id, computerIdFromMachineId(std::string(stored.begin(), stored.end())));
    EXPECT_EQ(stored.size(), 33u);  // 32 hexadecimal digits and a line feed
}

TEST_F(ComputerId, UnusableOverrideFallsBackToThisComputer) {
    const std::uint32_t own = hostId();
    writeAll(path("a-file"), textBytes("x"));
    ScopedEnv env("SELVANE_MACHINE_ID_FILE", path("a-file/machine-id"));  // can be neither read nor created
    // Falls back to the ID read before the override, and does so on every call.
    EXPECT_EQ(hostId(), own);
    EXPECT_EQ(hostId(), own);
}

TEST_F(ComputerId, HostIdTextIsLowerCaseHexWithoutLeadingZeros) {
    const std::string text = hostIdText();
    EXPECT_EQ(text, hex(hostId()));
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The ID is never 0 and %x prints no leading zeros, so the text cannot start with '0'.
    EXPECT_NE(text.front(), '0');
}

}  // namespace
}  // namespace selvane::engine::testing
