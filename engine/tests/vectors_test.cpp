// The committed vectors (written by engine_make_vectors, described in
// docs/container-format.md) keep opening: the format does not drift unnoticed.
#include "engine_test_support.h"

namespace selvane::engine::testing {
namespace {

// Resolved under the source tree, so the test reads the committed files whatever the working
// directory is.
const std::filesystem::path kVectors = std::filesystem::path(SELVANE_SOURCE_DIR) / "engine/tests/vectors";
constexpr std::int64_t kCreatedAt = 1798761600;  // the vectors' creation time
// 30 × 86,400 = 2,592,000 seconds. The expiring vector opens at kCreatedAt + kThirtyDays − 1 and
// must report kExpired at kCreatedAt + kThirtyDays, which pins the boundary to that exact second.
constexpr std::int64_t kThirtyDays = 30 * 86400;

// One decryption attempt: which container to open, which file holds the expected output, which
// host and password to open it as, which clock to use, and the code to expect.
struct Vector {
    const char* container;
    const char* plain;  // null when the decryption fails
    const char* host;
    const char* password;
    std::int64_t now;
    int expected;
};

// Host ids may differ in letter case from the listed ones and still open. For example, "deadbeef"
// opens ids.qrn although it is listed as "DEADBEEF".
const Vector kVectorCases[] = {
    {"ids.qrn", "ids.txt", "1a2b3c4d", "", kCreatedAt + 1, kOk},
    {"ids.qrn", "ids.txt", "deadbeef", "", kCreatedAt + 1, kOk},
    {"ids.qrn", nullptr, "1a2b3c4e", "", kCreatedAt + 1, kNotForThisComputer},
    {"password.qrn", "password.txt", "5", "correct horse battery staple", kCreatedAt, kOk},
    {"password.qrn", nullptr, "5", "", kCreatedAt, kPasswordRequired},
    {"password.qrn", nullptr, "5", "Correct horse battery staple", kCreatedAt, kWrongPassword},
    {"ids-password-expiring.qrn", "ids-password-expiring.txt", "cafe01", "open sesame", kCreatedAt + kThirtyDays - 1, kOk},
    {"ids-password-expiring.qrn", nullptr, "CAFE01", "open sesame", kCreatedAt + kThirtyDays, kExpired},
    {"ids-password-expiring.qrn", nullptr, "cafe01", "", kCreatedAt, kPasswordRequired},
    {"ids-password-expiring.qrn", nullptr, "cafe02", "open sesame", kCreatedAt, kNotForThisComputer},
    {"multi-chunk.qrn", "multi-chunk.bin", "7f000001", "", kCreatedAt, kOk},
    {"no-entries.qrn", nullptr, "7f000001", "x", kCreatedAt, kNoEntries},
};

class Vectors : public EngineTest {};

TEST_F(Vectors, OpenWithTheirKeysAndFixedClock) {
    for (const Vector& v : kVectorCases) {
        SCOPED_TRACE(std::string(v.container) + " as " + v.host);
        // Cleared before each case, so a failing case's exists check cannot see the output of an
        // earlier, successful case.
        std::filesystem::remove(path("out"));
        ContainerInfo info;
        const int code = decryptFile(kVectors / v.container, path("out"), as(v.host, v.password, v.now), &info);
        EXPECT_EQ(code, v.expected);
        if (v.plain != nullptr) {
            EXPECT_EQ(readAll(path("out")), readAll(kVectors / v.plain));
            // The creation time is only checked when decryption succeeds.
            EXPECT_EQ(info.createdAt, kCreatedAt);
        } else {
            // A failed decryption must leave no output file behind.
            EXPECT_FALSE(std::filesystem::exists(path("out")));
        }
    }
}

TEST_F(Vectors, ListTheirComputerIds) {
    // Each case gives a file, the expected code and the ids in the order listed. On failure the
    // list must stay empty, and a plain text file must be rejected as kNotAContainer.
    const std::tuple<const char*, int, std::vector<std::string>> cases[] = {
        {"ids.qrn", kOk, {"1a2b3c4d", "DEADBEEF"}},
        {"ids-password-expiring.qrn", kOk, {"cafe01"}},
        {"multi-chunk.qrn", kOk, {"7f000001"}},
        {"password.qrn", kForeignEntry, {}},
        {"no-entries.qrn", kNoEntries, {}},
        {"ids.txt", kNotAContainer, {}},
    };
    // The list is declared fresh in each iteration, so an empty result really comes from the call
    // under test.
    for (const auto& [name, expected, ids] : cases) {
        std::vector<std::string> listed;
        EXPECT_EQ(listComputerIds(kVectors / name, listed), expected) << name;
        EXPECT_EQ(listed, ids) << name;
    }
}

}  // namespace
}  // namespace selvane::engine::testing
