/*
 * Wraps OpenSSL 3 primitives for the engine. Algorithm handles are fetched by name once and kept
 * in function-local statics. HMAC-SHA256 is built by hand over the cached SHA-256 digest, and HKDF
 * is built on that HMAC. scrypt runs through EVP_KDF with a memory limit taken from its own
 * parameters. Gcm keeps one cipher context keyed at construction, and each seal or open supplies
 * only a new nonce.
 */
#include "crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace selvane::engine::detail {
namespace {

// Fetched once: fetching an algorithm is a lookup by name that costs more than
// deriving a key, and a batch of small files derives several keys per file.
EVP_KDF* fetchedKdf(const char* name) {
    // Returns null when the provider lacks the algorithm; callers check for null before use.
    return EVP_KDF_fetch(nullptr, name, nullptr);
}

EVP_KDF* scryptAlgorithm() {
    // A static is initialised once even under concurrent first calls, so a null result also stays
    // null for the process.
    static EVP_KDF* kdf = fetchedKdf("SCRYPT");
    return kdf;
}

const EVP_CIPHER* aes256Gcm() {
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return cipher;
}

const EVP_MD* sha256() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

// Takes ownership of ctx and frees it whether or not derivation succeeds; a null ctx lets callers
// pass EVP_KDF_CTX_new's result straight in.
bool deriveWith(EVP_KDF_CTX* ctx, const OSSL_PARAM* params, Key& out) {
    if (ctx == nullptr) return false;
    const bool ok = EVP_KDF_derive(ctx, out.bytes.data(), out.bytes.size(), params) == 1;
    EVP_KDF_CTX_free(ctx);
    return ok;
}

// Removes const only to satisfy OSSL_PARAM.
void* mutableData(std::span<const std::uint8_t> bytes) {
    // OSSL_PARAM takes non-const pointers for input buffers it only reads.
    return const_cast<std::uint8_t*>(bytes.data());
}

// HMAC-SHA256 (RFC 2104) over a digest fetched once. OpenSSL's own HMAC looks
// the digest up by name on every call, which dominated the key schedule of small
// containers; the committed test vectors pin this to the standard result.
bool computeHmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data, Mac& mac) {
    // SHA-256's block size in bytes.
    constexpr std::size_t kBlockSize = 64;
    const EVP_MD* md = sha256();
    if (md == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx == nullptr) return false;
    std::array<std::uint8_t, kBlockSize> pad{};
    bool ok = true;
    // A key longer than a block is hashed down to 32 bytes and the rest of pad stays zero; a
    // shorter key is zero-padded. Example: a 32-byte key fills pad[0..31] and leaves pad[32..63]
    // at zero.
    if (key.size() > kBlockSize) {
        ok = EVP_DigestInit_ex(ctx, md, nullptr) == 1 && EVP_DigestUpdate(ctx, key.data(), key.size()) == 1 &&
             EVP_DigestFinal_ex(ctx, pad.data(), nullptr) == 1;
    } else {
        std::copy(key.begin(), key.end(), pad.begin());
    }
    Mac inner{};
    // Computes H((pad XOR padByte) || text) into out, reusing the one digest context.
    auto pass = [&](std::uint8_t padByte, std::span<const std::uint8_t> text, std::uint8_t* out) {
        std::array<std::uint8_t, kBlockSize> block;
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = pad[i] ^ padByte;
        const bool done = EVP_DigestInit_ex(ctx, md, nullptr) == 1 &&
                          EVP_DigestUpdate(ctx, block.data(), block.size()) == 1 &&
                          EVP_DigestUpdate(ctx, text.data(), text.size()) == 1 &&
                          EVP_DigestFinal_ex(ctx, out, nullptr) == 1;
        wipe(block.data(), block.size());
        return done;
    };
    // inner = H((K^0x36)||data) and mac = H((K^0x5c)||inner). If hashing the key failed, ok is
    // already false and both passes are skipped.
    ok = ok && pass(0x36, data, inner.data()) && pass(0x5c, inner, mac.data());
    EVP_MD_CTX_free(ctx);
    wipe(pad.data(), pad.size());
    wipe(inner.data(), inner.size());
    return ok;
}

}  // namespace

// Each copy of a Key wipes its own bytes when destroyed.
Key::~Key() { wipe(bytes.data(), bytes.size()); }

void wipe(void* data, std::size_t size) {
    if (size != 0) OPENSSL_cleanse(data, size);
}

bool randomBytes(std::span<std::uint8_t> out) {
    // An empty request succeeds without calling OpenSSL.
    if (out.empty()) return true;
    // RAND_bytes takes an int length, so larger requests are refused rather than truncated.
    if (out.size() > INT_MAX) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

// HKDF-SHA256 (RFC 5869) written over our HMAC, for one output block: fast for
// the many short derivations of a batch of small files, and the same bytes as
// any other HKDF.
bool hkdf(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt, std::string_view info,
          Key& out) {
    static_assert(kKeySize <= kMacSize, "one HKDF block");
    const Mac noSalt{};
    Mac prk{};
    // An empty salt becomes 32 zero bytes, the hash-length default of RFC 5869.
    if (!computeHmac(salt.empty() ? std::span<const std::uint8_t>(noSalt) : salt, ikm, prk)) return false;
    std::vector<std::uint8_t> block(info.begin(), info.end());
    // Expand for one block: T(1) = HMAC(PRK, info || 0x01). The first kKeySize bytes of it are the
    // key.
    block.push_back(0x01);
    Mac okm{};
    const bool ok = computeHmac(prk, block, okm);
    if (ok) std::copy_n(okm.begin(), out.bytes.size(), out.bytes.begin());
    wipe(prk.data(), prk.size());
    wipe(okm.data(), okm.size());
    return ok;
}

Mac hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Mac mac{};
    // A MAC that failed must not be a value a forger could predict (such as zeros).
    if (!computeHmac(key, data, mac) && !randomBytes(mac)) std::abort();
    return mac;
}

bool macsEqual(const Mac& a, const Mac& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

std::uint64_t scryptMemory(ScryptParams params) {
    // Keeps the shift and product in range. Example: logN 15, r 8 and p 1 give 128 * 8 * (32768 +
    // 3) = 33,557,504 bytes.
    if (params.logN >= 40) return UINT64_MAX;
    return 128ULL * params.r * ((1ULL << params.logN) + 2 + params.p);
}

bool scrypt(std::string_view password, std::span<const std::uint8_t> salt, ScryptParams params, Key& out) {
    std::uint64_t n = 1ULL << params.logN;
    std::uint32_t r = params.r;
    std::uint32_t p = params.p;
    // OpenSSL refuses anything above 32 MiB unless told otherwise.
    std::uint64_t maxMemory = scryptMemory(params) + (1ULL << 20);
    OSSL_PARAM list[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(password.data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, mutableData(salt), salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxMemory),
        OSSL_PARAM_construct_end(),
    };
    // The context is created only when the algorithm was fetched; deriveWith frees it.
    return deriveWith(scryptAlgorithm() != nullptr ? EVP_KDF_CTX_new(scryptAlgorithm()) : nullptr, list, out);
}

Gcm::Gcm(const Key& key, bool encrypt) {
    ctx_ = EVP_CIPHER_CTX_new();
    if (ctx_ == nullptr) return;
    // The key is set once with no nonce; each message supplies its own 12-byte nonce, GCM's
    // default IV length.
    if (EVP_CipherInit_ex(ctx_, aes256Gcm(), nullptr, key.bytes.data(), nullptr, encrypt ? 1 : 0) != 1) {
        EVP_CIPHER_CTX_free(ctx_);
        // With a null context, ok() reports false and every seal and open fails.
        ctx_ = nullptr;
    }
}

Gcm::~Gcm() { EVP_CIPHER_CTX_free(ctx_); }

bool Gcm::seal(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
               std::uint8_t* out) {
    int length = 0;
    // OpenSSL takes lengths as int.
    if (ctx_ == nullptr || in.size() > INT_MAX) return false;
    // Passing only the nonce keeps the key schedule from construction.
    if (EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce.data()) != 1) return false;
    // Associated data goes in with a null output buffer, so it is authenticated but produces no
    // output.
    if (!aad.empty() && EVP_EncryptUpdate(ctx_, nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1)
        return false;
    if (!in.empty() && EVP_EncryptUpdate(ctx_, out, &length, in.data(), static_cast<int>(in.size())) != 1)
        return false;
    // GCM's final step emits no bytes; the 16-byte tag is then written right after the ciphertext.
    if (EVP_EncryptFinal_ex(ctx_, out + in.size(), &length) != 1) return false;
    return EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_GCM_GET_TAG, kTagSize, out + in.size()) == 1;
}

bool Gcm::open(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
               std::uint8_t* out) {
    int length = 0;
    // Input shorter than a tag cannot be a sealed message.
    if (ctx_ == nullptr || in.size() < kTagSize || in.size() > INT_MAX) return false;
    const std::size_t textSize = in.size() - kTagSize;
    if (EVP_DecryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce.data()) != 1) return false;
    if (!aad.empty() && EVP_DecryptUpdate(ctx_, nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1)
        return false;
    if (textSize != 0 && EVP_DecryptUpdate(ctx_, out, &length, in.data(), static_cast<int>(textSize)) != 1)
        return false;
    // The SET_TAG control takes a non-const pointer but only reads it.
    auto* tag = const_cast<std::uint8_t*>(in.data() + textSize);
    if (EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1) return false;
    // The tag is checked here. On a mismatch the plaintext already written to out is
    // unauthenticated, and the caller has to wipe it.
    return EVP_DecryptFinal_ex(ctx_, out + textSize, &length) == 1;
}

}  // namespace selvane::engine::detail
