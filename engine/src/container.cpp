/*
 * Seals and opens whole containers. sealContainer checks the options, then builds a header whose
 * entries each wrap one fresh content key. From that key it derives a MAC key and a payload key,
 * writes the header followed by its HMAC, and seals the payload with that HMAC as associated data.
 * openContainer does the reverse: it reads the header, unlocks the content key from a matching
 * entry, and verifies the header MAC. Only then does it check expiry and open the payload.
 * describe and listedIds report on a header without any keys.
 */
#include "container.h"

#include "chunk_stream.h"
#include "key_schedule.h"
#include "password_keys.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace selvane::engine::detail {
namespace {

// Used by expiryFor to turn a day count into seconds.
constexpr std::int64_t kSecondsPerDay = 86400;

// Only limits are checked here: the extension length, the number of IDs and each ID's length. An
// empty ID text is refused, while duplicate IDs pass and later become duplicate entries.
bool validOptions(const EncryptOptions& options, std::string_view extension) {
    if (extension.size() > kMaxExtensionSize || options.computerIds.size() > kMaxEntries) return false;
    return std::all_of(options.computerIds.begin(), options.computerIds.end(), [](const std::string& id) {
        return !id.empty() && id.size() <= kMaxIdTextSize;
    });
}

std::int64_t expiryFor(std::int64_t createdAt, int days) {
    // Zero or negative days gives 0, which openContainer reads as "never expires".
    if (days <= 0) return 0;
    const std::int64_t span = static_cast<std::int64_t>(days) * kSecondsPerDay;
    // Comparing against max minus span avoids signed overflow, so a far-off expiry saturates at
    // the maximum instead. Example: createdAt 1000 and days 2 give 1000 + 172800 = 173800.
    return createdAt > std::numeric_limits<std::int64_t>::max() - span ? std::numeric_limits<std::int64_t>::max()
                                                                      : createdAt + span;
}

// Builds the header with every entry wrapping a fresh content key.
int buildHeader(const EncryptOptions& options, std::string_view extension, std::int64_t now, Header& header,
                Key& contentKey) {
    header.createdAt = now;
    header.expiresAt = expiryFor(now, options.days);
    header.extension = extension;
    // Every container gets its own salt and content key, so no two containers share keys.
    if (!randomBytes(header.containerSalt) || !randomBytes(contentKey.bytes)) return kIoError;

    std::optional<PasswordKey> password;
    if (!options.password.empty()) {
        password = passwordKeyForEncryption(options.password);
        if (!password) return kIoError;
        header.scrypt = password->params;
        // The scrypt parameters and salt go into the header so that decryption can derive the same
        // password key again.
        header.passwordSalt = password->salt;
    }
    // When both are given, the password key is mixed into each ID entry's wrap key (see the loop
    // below) rather than getting an entry of its own.
    if (password && !options.computerIds.empty()) header.flags |= kFlagPasswordGuardsIds;

    // One wrap key is reused for every entry and overwritten each time; Key wipes it on
    // destruction.
    Key wrapKey;
    for (const std::string& id : options.computerIds) {
        Entry entry;
        entry.kind = static_cast<std::uint8_t>(EntryKind::kComputerId);
        entry.idText = id;
        if (!computerIdWrapKey(id, password ? &password->key : nullptr, header, wrapKey) ||
            !wrapContentKey(contentKey, wrapKey, entry))
            return kIoError;
        header.entries.push_back(std::move(entry));
    }
    // A password-only entry is written only when there are no IDs; with IDs the password guards
    // those entries instead.
    if (password && options.computerIds.empty()) {
        Entry entry;
        entry.kind = static_cast<std::uint8_t>(EntryKind::kPassword);
        if (!passwordWrapKey(password->key, header, wrapKey) || !wrapContentKey(contentKey, wrapKey, entry))
            return kIoError;
        header.entries.push_back(std::move(entry));
    }
    return kOk;
}

// Finds the content key in the first entry this identity and password open.
// Returns the result code of the unlocking steps.
int unlockContentKey(const Header& header, const DecryptOptions& options, Key& contentKey) {
    // Fails before any key derivation, so an empty header costs nothing.
    if (header.entries.empty()) return kNoEntries;
    // options.hostIdText lets the caller supply the identity instead of this computer's own.
    const std::string host = options.hostIdText ? *options.hostIdText : hostIdText();

    std::vector<const Entry*> mine;
    for (const Entry& entry : header.entries)
        if (entry.is(EntryKind::kComputerId) && sameComputerId(entry.idText, host)) mine.push_back(&entry);
    const bool byComputerId = !mine.empty();
    // Password entries are tried only when no ID entry matches this computer.
    if (!byComputerId) {
        for (const Entry& entry : header.entries)
            if (entry.is(EntryKind::kPassword)) mine.push_back(&entry);
        if (mine.empty()) return kNotForThisComputer;
    }

    // Example: an ID entry matches and the guard flag is clear, so no password is needed and any
    // supplied password is ignored.
    const bool needsPassword = !byComputerId || header.passwordGuardsIds();
    std::optional<Key> passwordKey;
    if (needsPassword) {
        if (options.password.empty()) return kPasswordRequired;
        passwordKey = passwordKeyForDecryption(options.password, header.passwordSalt, header.scrypt);
        // A password derivation that fails is reported as kUnsupported rather than kWrongPassword.
        if (!passwordKey) return kUnsupported;
    }

    Key wrapKey;
    // A failed derivation stops with kIoError, while an entry that does not unwrap just moves on
    // to the next candidate.
    for (const Entry* entry : mine) {
        const bool derived = byComputerId
                                 ? computerIdWrapKey(entry->idText, passwordKey ? &*passwordKey : nullptr, header, wrapKey)
                                 : passwordWrapKey(*passwordKey, header, wrapKey);
        if (!derived) return kIoError;
        if (auto key = unwrapContentKey(*entry, wrapKey)) {
            contentKey = *key;
            return kOk;
        }
    }
    // With a password in the key, a wrapping that does not open means a wrong password.
    return needsPassword ? kWrongPassword : kDamaged;
}

}  // namespace

std::int64_t currentTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

ContainerInfo describe(const Header& header) {
    ContainerInfo info;
    for (const Entry& entry : header.entries)
        if (entry.is(EntryKind::kComputerId)) info.computerIds.push_back(entry.idText);
    // A password is needed if it guards the ID entries or if there is a password-only entry.
    info.passwordRequired = header.passwordGuardsIds() || header.hasPasswordEntry();
    info.hasPasswordOnlyEntry = header.hasPasswordEntry();
    info.originalExtension = header.extension;
    info.createdAt = header.createdAt;
    info.expiresAt = header.expiresAt;
    return info;
}

// Non-ID entries are skipped but flag the result as kForeignEntry; the ID entries are still
// listed.
int listedIds(const Header& header, std::vector<std::string>& ids) {
    ids.clear();
    if (header.entries.empty()) return kNoEntries;
    int result = kOk;
    for (const Entry& entry : header.entries) {
        if (entry.is(EntryKind::kComputerId))
            ids.push_back(entry.idText);
        else
            result = kForeignEntry;
    }
    return result;
}

int sealContainer(ByteSource& document, ByteSink& container, const EncryptOptions& options,
                  std::string_view extension, std::int64_t now) {
    if (!validOptions(options, extension)) return kBadArguments;
    // At least one key holder is required, or nothing could ever open the container.
    if (options.computerIds.empty() && options.password.empty()) return kNoKeyHolder;

    Header header;
    Key contentKey;
    if (const int code = buildHeader(options, extension, now, header, contentKey); code != kOk) return code;
    Key macKey;
    Key dataKey;
    if (!headerMacKey(contentKey, header, macKey) || !payloadKey(contentKey, header, dataKey)) return kIoError;

    Bytes headerBytes = encodeHeader(header);
    const Mac mac = hmacSha256(macKey.bytes, headerBytes);
    // The MAC is also the payload's associated data, which ties every chunk to this exact header.
    headerBytes.insert(headerBytes.end(), mac.begin(), mac.end());  // one write for both
    if (!container.write(headerBytes)) return kIoError;
    return sealPayload(document, container, dataKey, mac);
}

int openContainer(ByteSource& container, ByteSink& document, const DecryptOptions& options, ContainerInfo* info) {
    ReadHeader read;
    if (const int code = readHeader(container, read); code != kOk) return code;
    const Header& header = read.header;

    Key contentKey;
    // The header is still unauthenticated here; its MAC can be checked only once the content key
    // is known.
    if (const int code = unlockContentKey(header, options, contentKey); code != kOk) return code;

    Key macKey;
    Key dataKey;
    if (!headerMacKey(contentKey, header, macKey) || !payloadKey(contentKey, header, dataKey)) return kIoError;
    // macsEqual compares in constant time.
    if (!macsEqual(hmacSha256(macKey.bytes, read.macedBytes), read.mac)) return kDamaged;

    // Filled only after the MAC is verified, and before the expiry check, so callers also see the
    // details of an expired container.
    if (info != nullptr) *info = describe(header);
    const std::int64_t now = options.now ? *options.now : currentTime();
    // A container counts as expired from the exact second of expiresAt onward.
    if (header.expiresAt != 0 && now >= header.expiresAt) return kExpired;
    // Uses the same MAC as associated data as sealPayload did, so chunks from another header fail
    // to open.
    return openPayload(container, document, dataKey, read.mac);
}

}  // namespace selvane::engine::detail
