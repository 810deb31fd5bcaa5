// Thin wrappers over OpenSSL 3: randomness, HKDF, HMAC, scrypt and AES-256-GCM.
// Secret key material lives in Key, which wipes itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace selvane::engine::detail {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kMacSize = 32;

using Mac = std::array<std::uint8_t, kMacSize>;
using Nonce = std::array<std::uint8_t, kNonceSize>;

struct Key {
    std::array<std::uint8_t, kKeySize> bytes{};
    Key() = default;
    Key(const Key& other) = default;
    Key& operator=(const Key& other) = default;
    ~Key();
    std::span<const std::uint8_t> view() const { return bytes; }
};

void wipe(void* data, std::size_t size);

bool randomBytes(std::span<std::uint8_t> out);

// HKDF-SHA256 (extract and expand) to one 32-byte key.
bool hkdf(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt, std::string_view info,
          Key& out);

Mac hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
bool macsEqual(const Mac& a, const Mac& b);

struct ScryptParams {
    std::uint8_t logN = 0;
    std::uint8_t r = 0;
    std::uint8_t p = 0;
    friend bool operator==(const ScryptParams&, const ScryptParams&) = default;
};
bool scrypt(std::string_view password, std::span<const std::uint8_t> salt, ScryptParams params, Key& out);
// Working memory scrypt needs for these parameters, in bytes.
std::uint64_t scryptMemory(ScryptParams params);

// AES-256-GCM with a key set once and a fresh nonce per message; reused across
// the chunks of a stream so that the key schedule is computed once.
class Gcm {
public:
    Gcm(const Key& key, bool encrypt);
    ~Gcm();
    Gcm(const Gcm&) = delete;
    Gcm& operator=(const Gcm&) = delete;

    bool ok() const { return ctx_ != nullptr; }
    // out receives in.size() bytes followed by the tag.
    bool seal(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
              std::uint8_t* out);
    // in is ciphertext followed by the tag; out receives in.size() - kTagSize bytes,
    // which the caller must discard when this returns false.
    bool open(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
              std::uint8_t* out);

private:
    EVP_CIPHER_CTX* ctx_ = nullptr;
};

}  // namespace selvane::engine::detail
