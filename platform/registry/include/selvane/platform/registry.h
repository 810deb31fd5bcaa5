#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvane::platform {

// Result codes of the registry calls, with the numbers Windows gives them.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_NO_MORE_ITEMS = 259;
inline constexpr long ERROR_CANTWRITE = 1013;
inline constexpr long ERROR_KEY_DELETED = 1018;
inline constexpr long ERROR_UNSUPPORTED_TYPE = 1630;

// Value types.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

namespace registry {

enum class Root { CurrentUser, LocalMachine };
enum class Access { Read, ReadWrite };

// An open registry key. Paths are backslash-separated ("Software\Quorrin") and
// compare without letter case. Every call reads the hive file afresh, and every
// change is a locked read-modify-write of it, so several processes share the
// settings safely and see each other's changes at once.
class Key {
 public:
  Key() = default;

  // Opens an existing key: ERROR_FILE_NOT_FOUND when it does not exist.
  static long Open(Root root, std::string_view path, Access access, Key& out);
  // Opens the key, creating it and any missing parents; *created tells which.
  // The key is opened for reading and writing.
  static long Create(Root root, std::string_view path, Key& out, bool* created = nullptr);

  long OpenSubKey(std::string_view subkey, Access access, Key& out) const;
  long CreateSubKey(std::string_view subkey, Key& out, bool* created = nullptr) const;

  // Reads a value with the size contract of RegQueryValueEx: with data null,
  // *size receives the value's size; with a buffer smaller than the value,
  // ERROR_MORE_DATA and *size receives the size needed; otherwise the bytes are
  // copied and *size is their count. *type (when given) receives the type
  // whenever the value exists. ERROR_FILE_NOT_FOUND when it does not.
  long QueryValue(std::string_view name, std::uint32_t* type, void* data, std::uint32_t* size) const;
  // Stores exactly `size` bytes (a REG_SZ caller includes the terminating NUL).
  long SetValue(std::string_view name, std::uint32_t type, const void* data, std::uint32_t size) const;

  // Conveniences. ReadString accepts REG_SZ and REG_EXPAND_SZ and drops the
  // terminating NUL; ReadDword needs a 4-byte REG_DWORD. A value of another
  // type gives ERROR_UNSUPPORTED_TYPE.
  long ReadString(std::string_view name, std::string& text) const;
  long ReadDword(std::string_view name, std::uint32_t& value) const;
  // Writes REG_SZ with its terminating NUL.
  long WriteString(std::string_view name, std::string_view text) const;
  long WriteDword(std::string_view name, std::uint32_t value) const;
  // Writes several REG_SZ values in one replacement of the hive, so a record
  // kept in several values is stored whole or not at all.
  long WriteStrings(const std::vector<std::pair<std::string_view, std::string_view>>& values) const;

  long DeleteValue(std::string_view name) const;
  // Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED when
  // it has, ERROR_FILE_NOT_FOUND when it does not exist).
  long DeleteSubKey(std::string_view subkey) const;

  // Names of the direct subkeys, and of the values, in a stable order.
  long EnumSubKeys(std::vector<std::string>& names) const;
  long EnumValues(std::vector<std::string>& names) const;

  bool IsOpen() const { return open_; }
  void Close() { open_ = false; }
  Root root() const { return root_; }
  const std::string& path() const { return path_; }

 private:
  Key(Root root, std::string path, Access access) : root_(root), path_(std::move(path)), access_(access), open_(true) {}

  Root root_ = Root::CurrentUser;
  std::string path_;
  Access access_ = Access::Read;
  bool open_ = false;
};

// The folder that holds the hive files: SELVANE_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/selvane/registry, else ~/.config/selvane/registry.
std::string RegistryFolder();
// The file of one hive inside that folder.
std::string HivePath(Root root);

}  // namespace registry
}  // namespace selvane::platform
