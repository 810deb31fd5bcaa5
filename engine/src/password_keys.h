// Password keys, derived with scrypt at most once per password in a process.
//
// Encryption uses one random salt per password for the life of the process, so a
// batch of files under one password costs a single scrypt run; decryption caches
// by (salt, parameters, password). The cache holds no password, only an HMAC of
// it under a per-process random key, and is wiped when the process exits.
#pragma once

#include "crypto.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace selvane::engine::detail {

inline constexpr std::size_t kPasswordSaltSize = 16;
using PasswordSalt = std::array<std::uint8_t, kPasswordSaltSize>;

// A few tenths of a second, paid once per password. Two passes of 16 MiB cost the
// same work as one of 32 MiB while keeping a run with a password well inside our
// memory budget (OpenSSL runs the passes one after the other).
inline constexpr ScryptParams kScryptParams{14, 8, 2};

// The parameters a container may name. The bound on memory keeps a crafted header
// from making us allocate without limit.
bool acceptableScryptParams(ScryptParams params);

struct PasswordKey {
    PasswordSalt salt{};
    ScryptParams params{};
    Key key;
};

std::optional<PasswordKey> passwordKeyForEncryption(std::string_view password);
std::optional<Key> passwordKeyForDecryption(std::string_view password, const PasswordSalt& salt,
                                            ScryptParams params);

// For tests: how many times scrypt ran in this process, and emptying the cache.
std::uint64_t scryptRunCount();
void forgetPasswordKeys();

}  // namespace selvane::engine::detail
