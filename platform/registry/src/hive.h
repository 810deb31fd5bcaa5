#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::platform::registry {

struct HiveValue {
  std::string name;  // as written by its creator; compared without letter case
  std::uint32_t type = 0;
  std::string data;  // raw bytes, exactly as set
};

struct HiveKey {
  std::string path;  // backslash-separated, as first created; "" is the hive's root
  std::vector<HiveValue> values;
};

// One hive (all keys under HKEY_CURRENT_USER, or under HKEY_LOCAL_MACHINE) in
// memory. Key paths and value names compare without regard to ASCII letter
// case, like the Windows registry, and keep the case they were created with.
class Hive {
 public:
  // Drops empty components, so "A\\\\B\\" and "A\\B" name the same key.
  static std::string NormalisePath(std::string_view path);
  static std::string Fold(std::string_view text);
  static std::string JoinPath(std::string_view parent, std::string_view child);

  bool HasKey(std::string_view path) const;
  HiveKey* FindKey(std::string_view path);
  const HiveKey* FindKey(std::string_view path) const;
  // Creates the key and any missing parents; true when the key was new.
  bool CreateKey(std::string_view path);
  bool HasSubKeys(std::string_view path) const;
  std::vector<std::string> SubKeyNames(std::string_view path) const;
  // Removes one key without children; false when it is missing or is the root.
  bool DeleteKey(std::string_view path);

  static const HiveValue* FindValue(const HiveKey& key, std::string_view name);
  static void SetValue(HiveKey& key, std::string_view name, std::uint32_t type, std::string data);
  static bool DeleteValue(HiveKey& key, std::string_view name);

  const std::map<std::string, HiveKey>& keys() const { return keys_; }

 private:
  std::map<std::string, HiveKey> keys_{{"", HiveKey{}}};  // by folded path; "" is the root
};

// REG_DWORD data: four bytes, least significant first.
std::string EncodeDword(std::uint32_t value);
std::uint32_t DecodeDword(std::string_view bytes);  // needs 4 bytes

struct HiveParseError {
  std::size_t line = 0;
  std::string reason;
};

// The hive file format, version 1 (text, UTF-8, one item per line):
//   selvane-registry-hive 1
//   [Quorrin\OutlookSettings\Defaults]          a key (escaped path)
//   "DefaultEncrypt" = sz "TRUE"                 REG_SZ, stored with its NUL
//   "RememberInformation" = dword 0x00000001     REG_DWORD, 4 bytes
//   "Other" = type 3 "%01%FF"                    any other type or size
// Names and texts use EscapeField's percent escapes. Blank lines and lines
// starting with '#' are ignored. Anything else makes the whole file invalid:
// the caller keeps a damaged file aside rather than guess at its content.
std::optional<Hive> ParseHive(std::string_view text, HiveParseError* error = nullptr);
std::string SerialiseHive(const Hive& hive);

}  // namespace selvane::platform::registry
