#include "crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <climits>
#include <string>

namespace selvane::engine::detail {
namespace {

// Fetched once: fetching an algorithm is a lookup we do not want per call.
EVP_KDF* fetchedKdf(const char* name) {
    return EVP_KDF_fetch(nullptr, name, nullptr);
}

EVP_KDF* hkdfAlgorithm() {
    static EVP_KDF* kdf = fetchedKdf("HKDF");
    return kdf;
}

EVP_KDF* scryptAlgorithm() {
    static EVP_KDF* kdf = fetchedKdf("SCRYPT");
    return kdf;
}

bool deriveWith(EVP_KDF* kdf, const OSSL_PARAM* params, Key& out) {
    if (kdf == nullptr) return false;
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    if (ctx == nullptr) return false;
    const bool ok = EVP_KDF_derive(ctx, out.bytes.data(), out.bytes.size(), params) == 1;
    EVP_KDF_CTX_free(ctx);
    return ok;
}

void* mutableData(std::span<const std::uint8_t> bytes) {
    // OSSL_PARAM takes non-const pointers for input buffers it only reads.
    return const_cast<std::uint8_t*>(bytes.data());
}

}  // namespace

Key::~Key() { wipe(bytes.data(), bytes.size()); }

void wipe(void* data, std::size_t size) {
    if (size != 0) OPENSSL_cleanse(data, size);
}

bool randomBytes(std::span<std::uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() > INT_MAX) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

bool hkdf(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt, std::string_view info,
          Key& out) {
    char digest[] = "SHA256";
    std::string infoCopy(info);
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, mutableData(ikm), ikm.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, mutableData(salt), salt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoCopy.data(), infoCopy.size()),
        OSSL_PARAM_construct_end(),
    };
    return deriveWith(hkdfAlgorithm(), params, out);
}

Mac hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Mac mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &length);
    return mac;
}

bool macsEqual(const Mac& a, const Mac& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

std::uint64_t scryptMemory(ScryptParams params) {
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
    return deriveWith(scryptAlgorithm(), list, out);
}

Gcm::Gcm(const Key& key, bool encrypt) {
    ctx_ = EVP_CIPHER_CTX_new();
    if (ctx_ == nullptr) return;
    if (EVP_CipherInit_ex(ctx_, EVP_aes_256_gcm(), nullptr, key.bytes.data(), nullptr, encrypt ? 1 : 0) != 1) {
        EVP_CIPHER_CTX_free(ctx_);
        ctx_ = nullptr;
    }
}

Gcm::~Gcm() { EVP_CIPHER_CTX_free(ctx_); }

bool Gcm::seal(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
               std::uint8_t* out) {
    int length = 0;
    if (ctx_ == nullptr || in.size() > INT_MAX) return false;
    if (EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce.data()) != 1) return false;
    if (!aad.empty() && EVP_EncryptUpdate(ctx_, nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1)
        return false;
    if (!in.empty() && EVP_EncryptUpdate(ctx_, out, &length, in.data(), static_cast<int>(in.size())) != 1)
        return false;
    if (EVP_EncryptFinal_ex(ctx_, out + in.size(), &length) != 1) return false;
    return EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_GCM_GET_TAG, kTagSize, out + in.size()) == 1;
}

bool Gcm::open(const Nonce& nonce, std::span<const std::uint8_t> aad, std::span<const std::uint8_t> in,
               std::uint8_t* out) {
    int length = 0;
    if (ctx_ == nullptr || in.size() < kTagSize || in.size() > INT_MAX) return false;
    const std::size_t textSize = in.size() - kTagSize;
    if (EVP_DecryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce.data()) != 1) return false;
    if (!aad.empty() && EVP_DecryptUpdate(ctx_, nullptr, &length, aad.data(), static_cast<int>(aad.size())) != 1)
        return false;
    if (textSize != 0 && EVP_DecryptUpdate(ctx_, out, &length, in.data(), static_cast<int>(textSize)) != 1)
        return false;
    auto* tag = const_cast<std::uint8_t*>(in.data() + textSize);
    if (EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1) return false;
    return EVP_DecryptFinal_ex(ctx_, out + textSize, &length) == 1;
}

}  // namespace selvane::engine::detail
