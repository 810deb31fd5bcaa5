/*
 * Keeps one process-wide cache of scrypt results behind cache(), with a mutex around every access.
 * Lookups use an HMAC-SHA256 under a per-process random secret over purpose, salt, parameters and
 * password, so the maps hold no password. A key derived for encryption is also filed under its
 * decryption lookup, so opening a container sealed earlier in the same process skips scrypt.
 * scryptRuns counts scrypt attempts for tests.
 */
#include "password_keys.h"

#include "bytes.h"

#include <atomic>
#include <map>
#include <mutex>

namespace selvane::engine::detail {
namespace {

std::atomic<std::uint64_t> scryptRuns{0};

using LookupKey = std::array<std::uint8_t, kMacSize>;

class PasswordKeyCache {
public:
    ~PasswordKeyCache() { clear(); }

    void clear() {
        std::lock_guard lock(mutex_);
        // Map keys are const, so the const_cast is needed to wipe them in place.
        for (auto& [lookup, entry] : forEncryption_) wipe(const_cast<std::uint8_t*>(lookup.data()), lookup.size());
        for (auto& [lookup, key] : forDecryption_) wipe(const_cast<std::uint8_t*>(lookup.data()), lookup.size());
        forEncryption_.clear();  // Key wipes itself
        forDecryption_.clear();
    }

    std::optional<PasswordKey> forEncryption(std::string_view password) {
        std::lock_guard lock(mutex_);
        // Salt and parameters are left empty for encryption, so a password keeps one entry
        // whatever salt it was given.
        const LookupKey lookup = lookupKey("encrypt", {}, {}, password);
        if (auto found = forEncryption_.find(lookup); found != forEncryption_.end()) return found->second;
        PasswordKey fresh;
        fresh.params = kScryptParams;
        // On failure nothing is cached, so the next call tries again.
        if (!randomBytes(fresh.salt) || !run(password, fresh.salt, fresh.params, fresh.key)) return std::nullopt;
        forEncryption_.emplace(lookup, fresh);
        // Filing the key for decryption as well lets a container sealed in this process open
        // without a second scrypt run.
        forDecryption_.emplace(lookupKey("decrypt", fresh.salt, fresh.params, password), fresh.key);
        return fresh;
    }

    std::optional<Key> forDecryption(std::string_view password, const PasswordSalt& salt, ScryptParams params) {
        std::lock_guard lock(mutex_);
        const LookupKey lookup = lookupKey("decrypt", salt, params, password);
        if (auto found = forDecryption_.find(lookup); found != forDecryption_.end()) return found->second;
        Key key;
        if (!run(password, salt, params, key)) return std::nullopt;
        forDecryption_.emplace(lookup, key);
        return key;
    }

private:
    static bool run(std::string_view password, const PasswordSalt& salt, ScryptParams params, Key& key) {
        // The counter goes up before scrypt runs, so failed runs are counted too.
        ++scryptRuns;
        return scrypt(password, salt, params, key);
    }

    LookupKey lookupKey(std::string_view purpose, const PasswordSalt& salt, ScryptParams params,
                        std::string_view password) {
        Bytes message;
        // The purpose text keeps encryption lookups apart from decryption lookups for the same
        // password.
        putText(message, purpose);
        putBytes(message, salt);
        putU8(message, params.logN);
        putU8(message, params.r);
        putU8(message, params.p);
        putText(message, password);
        const Mac mac = hmacSha256(processSecret_.view(), message);
        // The message holds the password, so it is wiped once hashed.
        wipe(message.data(), message.size());
        return mac;
    }

    static Key freshSecret() {
        Key secret;
        randomBytes(secret.bytes);
        return secret;
    }

    std::mutex mutex_;
    // Drawn once per cache, so lookup values from one process do not match those of another.
    Key processSecret_ = freshSecret();
    std::map<LookupKey, PasswordKey> forEncryption_;
    std::map<LookupKey, Key> forDecryption_;
};

// Destroyed at exit, which wipes every cached key.
PasswordKeyCache& cache() {
    // Built on first use; as a static it is destroyed at normal exit.
    static PasswordKeyCache instance;
    return instance;
}

}  // namespace

bool acceptableScryptParams(ScryptParams params) {
    // Accepts logN from 10 to 22, r of at least 1 and p from 1 to 16, with scryptMemory at most
    // 256 << 20 = 268,435,456 bytes.
    return params.logN >= 10 && params.logN <= 22 && params.r >= 1 && params.p >= 1 && params.p <= 16 &&
           scryptMemory(params) <= (256ULL << 20);
}

std::optional<PasswordKey> passwordKeyForEncryption(std::string_view password) {
    return cache().forEncryption(password);
}

std::optional<Key> passwordKeyForDecryption(std::string_view password, const PasswordSalt& salt,
                                            ScryptParams params) {
    // Checked before the cache, so parameters that fail here never start scrypt.
    if (!acceptableScryptParams(params)) return std::nullopt;
    return cache().forDecryption(password, salt, params);
}

std::uint64_t scryptRunCount() { return scryptRuns.load(); }

void forgetPasswordKeys() { cache().clear(); }

}  // namespace selvane::engine::detail
