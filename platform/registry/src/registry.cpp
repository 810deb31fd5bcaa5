/*
 * Implements key handles on top of whole-hive files. A Key holds only its root, stored path and
 * access mode, and no hive stays open. Every read therefore loads the hive afresh through
 * ReadHive, and every change runs as one locked read-modify-write through UpdateHive. A handle so
 * sees changes made by other handles and processes, and a key deleted after its handle was made
 * shows up as ERROR_KEY_DELETED. Methods that change a key check that the handle is open and has
 * ReadWrite access before any file is read.
 */
#include "selvane/platform/registry.h"

#include <cstring>

#include "hive.h"
#include "hive_store.h"

namespace selvane::platform::registry {
namespace {

// Runs `use` on the key's current state in a fresh read of its hive.
template <typename Use>
long WithKey(Root root, const std::string& path, Use use) {
  Hive hive;
  if (const long result = ReadHive(root, hive); result != ERROR_SUCCESS) return result;
  const HiveKey* key = hive.FindKey(path);
  // This differs from Open's ERROR_FILE_NOT_FOUND: the handle named a key that existed when it was
  // made.
  if (key == nullptr) return ERROR_KEY_DELETED;
  return use(*key);
}

}  // namespace

long Key::Open(Root root, std::string_view path, Access access, Key& out) {
  // The handle is reset first, so any failure leaves `out` closed.
  out = Key();
  const std::string normal = Hive::NormalisePath(path);
  Hive hive;
  if (const long result = ReadHive(root, hive); result != ERROR_SUCCESS) return result;
  const HiveKey* key = hive.FindKey(normal);
  if (key == nullptr) return ERROR_FILE_NOT_FOUND;
  // The handle keeps the stored spelling, not the caller's: opening "a\\B" for a key created as
  // "A\\b" gives the path "A\\b".
  out = Key(root, key->path, access);
  return ERROR_SUCCESS;
}

long Key::Create(Root root, std::string_view path, Key& out, bool* created) {
  out = Key();
  const std::string normal = Hive::NormalisePath(path);
  std::string stored_path;
  bool was_created = false;
  const long result = UpdateHive(root, [&](Hive& hive, bool& changed) {
    was_created = hive.CreateKey(normal);
    // Only a new key marks the hive changed, so creating an existing key does not rewrite the
    // file.
    changed = was_created;
    // The lookup returns the spelling an existing key already had. A handle from Create is always
    // ReadWrite.
    stored_path = hive.FindKey(normal)->path;
    return ERROR_SUCCESS;
  });
  if (result != ERROR_SUCCESS) return result;
  if (created != nullptr) *created = was_created;
  out = Key(root, stored_path, Access::ReadWrite);
  return ERROR_SUCCESS;
}

long Key::OpenSubKey(std::string_view subkey, Access access, Key& out) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  // The joined path may span several levels, such as "quorrin\\LICENSING"; Open normalises it
  // before the lookup.
  return Open(root_, Hive::JoinPath(path_, subkey), access, out);
}

long Key::CreateSubKey(std::string_view subkey, Key& out, bool* created) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  if (access_ != Access::ReadWrite) return ERROR_ACCESS_DENIED;
  return Create(root_, Hive::JoinPath(path_, subkey), out, created);
}

long Key::QueryValue(std::string_view name, std::uint32_t* type, void* data, std::uint32_t* size) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  // A buffer without a size leaves no room to check against, so the call is refused up front.
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(root_, path_, [&](const HiveKey& key) {
    const HiveValue* value = Hive::FindValue(key, name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = value->type;
    // With no size pointer, only the type is reported, if asked for.
    if (size == nullptr) return ERROR_SUCCESS;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    // The room is read before *size is overwritten. The needed length is then reported on every
    // later path, including ERROR_MORE_DATA. A 13-byte value queried with room 5 gives
    // ERROR_MORE_DATA, *size 13 and an untouched buffer.
    const std::uint32_t room = *size;
    *size = needed;
    // A size pointer with a null buffer is a size query: nothing is copied.
    if (data == nullptr) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    if (needed > 0) std::memcpy(data, value->data.data(), needed);
    return ERROR_SUCCESS;
  });
}

long Key::SetValue(std::string_view name, std::uint32_t type, const void* data, std::uint32_t size) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  if (access_ != Access::ReadWrite) return ERROR_ACCESS_DENIED;
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  // The bytes are copied from the caller's buffer before the lock is taken. A null pointer with
  // size 0 stores an empty value.
  std::string bytes = size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
  return UpdateHive(root_, [&](Hive& hive, bool& changed) {
    HiveKey* key = hive.FindKey(path_);
    if (key == nullptr) return ERROR_KEY_DELETED;
    Hive::SetValue(*key, name, type, std::move(bytes));
    // The hive is always marked changed, so writing the same data again still rewrites the file.
    changed = true;
    return ERROR_SUCCESS;
  });
}

long Key::ReadString(std::string_view name, std::string& text) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  return WithKey(root_, path_, [&](const HiveKey& key) {
    const HiveValue* value = Hive::FindValue(key, name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) return ERROR_UNSUPPORTED_TYPE;
    std::string_view stored = value->data;
    // Exactly one trailing NUL is removed. Stored "abc\0" reads as "abc", and "abc" without a
    // terminator reads unchanged.
    if (!stored.empty() && stored.back() == '\0') stored.remove_suffix(1);
    text.assign(stored);
    return ERROR_SUCCESS;
  });
}

long Key::ReadDword(std::string_view name, std::uint32_t& number) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  return WithKey(root_, path_, [&](const HiveKey& key) {
    const HiveValue* value = Hive::FindValue(key, name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    // A three-byte REG_DWORD, which SetValue accepts, is reported as ERROR_UNSUPPORTED_TYPE rather
    // than read short.
    if (value->type != REG_DWORD || value->data.size() != 4) return ERROR_UNSUPPORTED_TYPE;
    number = DecodeDword(value->data);
    return ERROR_SUCCESS;
  });
}

long Key::WriteString(std::string_view name, std::string_view text) const {
  std::string data(text);
  // The NUL is part of the stored data, so "abc" takes 4 bytes, as QueryValue reports.
  data += '\0';
  return SetValue(name, REG_SZ, data.data(), static_cast<std::uint32_t>(data.size()));
}

long Key::WriteDword(std::string_view name, std::uint32_t value) const {
  const std::string data = EncodeDword(value);
  return SetValue(name, REG_DWORD, data.data(), 4);
}

long Key::WriteStrings(const std::vector<std::pair<std::string_view, std::string_view>>& values) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  if (access_ != Access::ReadWrite) return ERROR_ACCESS_DENIED;
  // All the strings go in under one lock and one write, so other processes see either none of them
  // or all of them.
  return UpdateHive(root_, [&](Hive& hive, bool& changed) {
    HiveKey* key = hive.FindKey(path_);
    if (key == nullptr) return ERROR_KEY_DELETED;
    for (const auto& [name, text] : values) {
      std::string data(text);
      data += '\0';
      Hive::SetValue(*key, name, REG_SZ, std::move(data));
    }
    changed = true;
    return ERROR_SUCCESS;
  });
}

long Key::DeleteValue(std::string_view name) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  if (access_ != Access::ReadWrite) return ERROR_ACCESS_DENIED;
  return UpdateHive(root_, [&](Hive& hive, bool& changed) {
    HiveKey* key = hive.FindKey(path_);
    if (key == nullptr) return ERROR_KEY_DELETED;
    // A missing value leaves changed false, so the file is not rewritten.
    changed = Hive::DeleteValue(*key, name);
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

long Key::DeleteSubKey(std::string_view subkey) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  if (access_ != Access::ReadWrite) return ERROR_ACCESS_DENIED;
  // Inside the lock the checks run in order: this handle's own key gone, then the target missing,
  // then DeleteKey refusing.
  const std::string target = Hive::JoinPath(path_, subkey);
  return UpdateHive(root_, [&](Hive& hive, bool& changed) {
    if (!hive.HasKey(path_)) return ERROR_KEY_DELETED;
    if (!hive.HasKey(target)) return ERROR_FILE_NOT_FOUND;
    changed = hive.DeleteKey(target);
    return changed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;  // has subkeys, or is the root
  });
}

long Key::EnumSubKeys(std::vector<std::string>& names) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  Hive hive;
  // This reads the hive directly instead of using WithKey, because SubKeyNames needs the whole
  // hive, not one key.
  if (const long result = ReadHive(root_, hive); result != ERROR_SUCCESS) return result;
  if (!hive.HasKey(path_)) return ERROR_KEY_DELETED;
  names = hive.SubKeyNames(path_);
  return ERROR_SUCCESS;
}

long Key::EnumValues(std::vector<std::string>& names) const {
  if (!open_) return ERROR_INVALID_HANDLE;
  return WithKey(root_, path_, [&](const HiveKey& key) {
    names.clear();
    // Names come in the order the key holds them, not sorted.
    for (const auto& value : key.values) names.push_back(value.name);
    return ERROR_SUCCESS;
  });
}

}  // namespace selvane::platform::registry
