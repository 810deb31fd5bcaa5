// How a container's keys hang together. One random content key per container;
// every entry wraps it (AES-256-GCM) under a key of its own, and the header MAC
// key and the payload key are derived from it.
#pragma once

#include "crypto.h"
#include "header.h"

#include <optional>
#include <string>
#include <string_view>

namespace selvane::engine::detail {

// Computer ID texts compare without regard to letter case: hexadecimal typed by
// hand may be upper case, while hostIdText() is lower case.
std::string normalizedComputerId(std::string_view idText);
bool sameComputerId(std::string_view a, std::string_view b);

// passwordKey is null when the container has no password.
bool computerIdWrapKey(std::string_view idText, const Key* passwordKey, const Header& header, Key& out);
bool passwordWrapKey(const Key& passwordKey, const Header& header, Key& out);
bool headerMacKey(const Key& contentKey, const Header& header, Key& out);
bool payloadKey(const Key& contentKey, const Header& header, Key& out);

bool wrapContentKey(const Key& contentKey, const Key& wrapKey, Entry& entry);
std::optional<Key> unwrapContentKey(const Entry& entry, const Key& wrapKey);

}  // namespace selvane::engine::detail
