/*
 * Implements the engine tests' helpers: deterministic byte patterns, whole-file reads and writes,
 * sorted folder listings, builders for encrypt and decrypt options, and a fixture that gives each
 * test its own new temporary folder and removes it afterwards.
 */
#include "engine_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace selvane::engine::testing {

Bytes patternBytes(std::size_t size, std::uint32_t seed) {
    Bytes out(size);
    // The seed is scrambled once so that nearby seeds start far apart; the +1 keeps seed 0 from
    // starting at state 0.
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& b : out) {
        state = state * 1103515245u + 12345u;
        // Each byte takes bits 16 to 23 of a linear congruential step, avoiding the low bits,
        // which repeat after short periods.
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return out;
}

Bytes textBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector, because the failed stream yields an empty iterator
    // range.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT inside a void helper ends only this helper, not the calling test; the failure is
    // still recorded.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Only file names are kept, not full paths, so listings compare across scratch folders.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Sorted because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

EncryptOptions forIds(std::vector<std::string> ids, std::string password, int days) {
    EncryptOptions options;
    options.computerIds = std::move(ids);
    options.password = std::move(password);
    options.days = days;
    return options;
}

EncryptOptions forPassword(std::string password, int days) { return forIds({}, std::move(password), days); }

DecryptOptions as(std::string host, std::string password, std::optional<std::int64_t> now) {
    DecryptOptions options;
    options.hostIdText = std::move(host);
    options.password = std::move(password);
    options.now = now;
    return options;
}

void EngineTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "selvane-engine-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it writes through pattern.data().
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void EngineTest::TearDown() {
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing during teardown.
    std::filesystem::remove_all(dir_, ignored);
}

Bytes EngineTest::seal(const Bytes& document, const EncryptOptions& options) {
    Bytes container;
    // EXPECT rather than ASSERT, so the helper can return a value; on failure it returns whatever
    // the container holds.
    EXPECT_EQ(encryptBuffer(document, container, options), kOk);
    return container;
}

}  // namespace selvane::engine::testing
