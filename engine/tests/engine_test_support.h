// Shared helpers for the engine tests: a scratch folder and file utilities.
#pragma once

#include "selvane/engine/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace selvane::engine::testing {

using Bytes = std::vector<std::uint8_t>;

// Deterministic bytes that differ from chunk to chunk.
Bytes patternBytes(std::size_t size, std::uint32_t seed = 1);
Bytes textBytes(std::string_view text);
Bytes readAll(const std::filesystem::path& path);
void writeAll(const std::filesystem::path& path, const Bytes& bytes);
// Names in `folder`, sorted; shows leftovers such as temporary files.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

EncryptOptions forIds(std::vector<std::string> ids, std::string password = {}, int days = 0);
EncryptOptions forPassword(std::string password, int days = 0);
DecryptOptions as(std::string host, std::string password = {}, std::optional<std::int64_t> now = std::nullopt);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    const std::filesystem::path& dir() const { return dir_; }

    // Encrypts `document` in memory and checks that it succeeded.
    Bytes seal(const Bytes& document, const EncryptOptions& options);

private:
    std::filesystem::path dir_;
};

}  // namespace selvane::engine::testing
