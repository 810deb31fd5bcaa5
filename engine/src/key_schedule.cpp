/*
 * Derives every per-container key with HKDF, salted with the container salt and given a distinct
 * info label per purpose, and wraps or unwraps the content key with AES-GCM. Computer-ID wrap keys
 * take the password key, if any, followed by the lower-cased id text. The password, header MAC and
 * payload keys take the password key or the content key alone. Each wrap binds the entry's kind
 * byte as associated data.
 */
#include "key_schedule.h"

#include <algorithm>

namespace selvane::engine::detail {
namespace {

constexpr std::string_view kInfoComputerId = "selvane v1 computer-id wrap";
constexpr std::string_view kInfoComputerIdAndPassword = "selvane v1 computer-id+password wrap";
constexpr std::string_view kInfoPassword = "selvane v1 password wrap";
constexpr std::string_view kInfoHeaderMac = "selvane v1 header mac";
constexpr std::string_view kInfoPayload = "selvane v1 payload aes-256-gcm";

// Only A to Z change; every other byte, including non-ASCII ones, is kept.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string normalizedComputerId(std::string_view idText) {
    std::string out(idText);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool sameComputerId(std::string_view a, std::string_view b) {
    // Lengths are compared first, so "ab" never matches "abc", while "AB12" matches "ab12".
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool computerIdWrapKey(std::string_view idText, const Key* passwordKey, const Header& header, Key& out) {
    // The password key has a fixed length and comes first, so the input is unambiguous.
    Bytes ikm;
    if (passwordKey != nullptr) putBytes(ikm, passwordKey->bytes);
    putText(ikm, normalizedComputerId(idText));
    // A separate label when a password is mixed in keeps the same id from giving the same key with
    // and without a password.
    const bool ok = hkdf(ikm, header.containerSalt, passwordKey ? kInfoComputerIdAndPassword : kInfoComputerId, out);
    // ikm may hold password key bytes, so it is wiped before returning.
    wipe(ikm.data(), ikm.size());
    return ok;
}

bool passwordWrapKey(const Key& passwordKey, const Header& header, Key& out) {
    return hkdf(passwordKey.bytes, header.containerSalt, kInfoPassword, out);
}

bool headerMacKey(const Key& contentKey, const Header& header, Key& out) {
    return hkdf(contentKey.bytes, header.containerSalt, kInfoHeaderMac, out);
}

bool payloadKey(const Key& contentKey, const Header& header, Key& out) {
    return hkdf(contentKey.bytes, header.containerSalt, kInfoPayload, out);
}

bool wrapContentKey(const Key& contentKey, const Key& wrapKey, Entry& entry) {
    // Each wrap draws a fresh random nonce, and a failed draw fails the wrap.
    if (!randomBytes(entry.nonce)) return false;
    Gcm gcm(wrapKey, true);
    // Binding the kind means an entry whose kind byte was changed no longer unwraps.
    const std::uint8_t aad[1] = {entry.kind};
    return gcm.seal(entry.nonce, aad, contentKey.bytes, entry.wrappedKey.data());
}

std::optional<Key> unwrapContentKey(const Entry& entry, const Key& wrapKey) {
    Gcm gcm(wrapKey, false);
    const std::uint8_t aad[1] = {entry.kind};
    Key contentKey;
    // A wrong wrap key or an altered entry fails authentication and yields nullopt, never a
    // partial key.
    if (!gcm.open(entry.nonce, aad, entry.wrappedKey, contentKey.bytes.data())) return std::nullopt;
    return contentKey;
}

}  // namespace selvane::engine::detail
