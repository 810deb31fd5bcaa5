/*
 * Reads and writes the text form of one registry hive and keeps it in memory as a Hive. Keys sit
 * in an ordered map indexed by their normalised, case-folded path. Each HiveKey holds the path as
 * spelled when it was created, and its values in insertion order. Every lookup normalises and
 * folds its argument first, so letter case never matters. ParseHive builds a Hive line by line
 * from a header, "[path]" key lines and value lines, and SerialiseHive writes keys back in map
 * order in the forms the parser accepts.
 */
#include "hive.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "selvane/platform/escaped_text.h"

namespace selvane::platform::registry {
namespace {

// Must be the file's first line, exactly.
constexpr std::string_view kHeader = "selvane-registry-hive 1";
constexpr std::uint32_t kTypeString = 1;
constexpr std::uint32_t kTypeDword = 4;

// Folds ASCII letters only; other bytes compare as they are.
char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

// Reads a quoted, escaped text at the start of `line`; advances past it.
std::optional<std::string> TakeQuoted(std::string_view& line) {
  if (line.empty() || line.front() != '"') return std::nullopt;
  // The text ends at the next raw '"', and a failed UnescapeField passes through as nullopt.
  const auto close = line.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  auto text = UnescapeField(line.substr(1, close - 1));
  line.remove_prefix(close + 1);
  return text;
}

bool TakeLiteral(std::string_view& line, std::string_view literal) {
  if (!line.starts_with(literal)) return false;
  line.remove_prefix(literal.size());
  return true;
}

template <typename Number>
std::optional<Number> TakeNumber(std::string_view& line, int base) {
  Number value{};
  const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), value, base);
  // from_chars skips no spaces and reads no "0x", and it fails on a value too large for Number.
  if (error != std::errc() || next == line.data()) return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(next - line.data()));
  return value;
}

// Parses `"name" = kind payload`; the reason names the first fault found.
std::optional<HiveValue> ParseValueLine(std::string_view line, std::string& reason) {
  HiveValue value;
  auto name = TakeQuoted(line);
  if (!name) {
    reason = "value name is not a quoted text";
    return std::nullopt;
  }
  value.name = std::move(*name);
  if (!TakeLiteral(line, " = ")) {
    reason = "expected ' = ' after the value name";
    return std::nullopt;
  }
  if (TakeLiteral(line, "sz ")) {
    auto text = TakeQuoted(line);
    if (!text) {
      reason = "string value is not a quoted text";
      return std::nullopt;
    }
    value.type = kTypeString;
    value.data = std::move(*text);
    // The stored data keeps a terminating NUL, as REG_SZ data includes one.
    value.data += '\0';
  } else if (TakeLiteral(line, "dword 0x")) {
    const std::size_t before = line.size();
    auto number = TakeNumber<std::uint32_t>(line, 16);
    // Exactly eight digits are required: "0000001f" reads as 31, while "1f" or nine digits are
    // refused.
    if (!number || before - line.size() != 8) {
      reason = "dword value is not eight hexadecimal digits";
      return std::nullopt;
    }
    value.type = kTypeDword;
    value.data = EncodeDword(*number);
  } else if (TakeLiteral(line, "type ")) {
    auto type = TakeNumber<std::uint32_t>(line, 10);
    // The form is a decimal type, one space, and a quoted text holding the raw bytes.
    auto data = (type && TakeLiteral(line, " ")) ? TakeQuoted(line) : std::nullopt;
    if (!data) {
      reason = "typed value needs a type number and a quoted text";
      return std::nullopt;
    }
    value.type = *type;
    value.data = std::move(*data);
  } else {
    reason = "unknown value kind";
    return std::nullopt;
  }
  if (!line.empty()) {
    reason = "unexpected text after the value";
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string EncodeDword(std::uint32_t value) {
  std::string bytes(4, '\0');
  // The bytes are little-endian, so 0x12345678 becomes the bytes 78 56 34 12.
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::uint32_t DecodeDword(std::string_view bytes) {
  std::uint32_t value = 0;
  // Reads the first four bytes, so callers must pass at least four.
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return value;
}

std::string Hive::NormalisePath(std::string_view path) {
  std::string out;
  while (!path.empty()) {
    const auto slash = path.find('\\');
    const std::string_view part = path.substr(0, slash);
    // Empty parts are dropped, so "\Software\\Quorrin\" becomes "Software\Quorrin"; letter case is
    // kept.
    if (!part.empty()) {
      if (!out.empty()) out += '\\';
      out += part;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

std::string Hive::Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldChar(c);
  return out;
}

std::string Hive::JoinPath(std::string_view parent, std::string_view child) {
  std::string joined(parent);
  joined += '\\';
  joined += child;
  return NormalisePath(joined);
}

bool Hive::HasKey(std::string_view path) const { return FindKey(path) != nullptr; }

HiveKey* Hive::FindKey(std::string_view path) {
  const auto it = keys_.find(Fold(NormalisePath(path)));
  return it == keys_.end() ? nullptr : &it->second;
}

const HiveKey* Hive::FindKey(std::string_view path) const {
  const auto it = keys_.find(Fold(NormalisePath(path)));
  return it == keys_.end() ? nullptr : &it->second;
}

bool Hive::CreateKey(std::string_view path) {
  const std::string normal = NormalisePath(path);
  // An existing key is left as it is and reported with false.
  if (HasKey(normal)) return false;
  // Parents first, so every key's ancestors exist as on Windows.
  std::size_t slash = normal.find('\\');
  while (slash != std::string::npos) {
    const std::string parent = normal.substr(0, slash);
    // try_emplace leaves an existing parent untouched, keeping its spelling and values.
    keys_.try_emplace(Fold(parent), HiveKey{parent, {}});
    slash = normal.find('\\', slash + 1);
  }
  keys_.try_emplace(Fold(normal), HiveKey{normal, {}});
  return true;
}

bool Hive::HasSubKeys(std::string_view path) const { return !SubKeyNames(path).empty(); }

std::vector<std::string> Hive::SubKeyNames(std::string_view path) const {
  const std::string folded = Fold(NormalisePath(path));
  // The root's folded path is empty, so its prefix is empty and every key matches; any other key's
  // prefix is its path plus a backslash.
  const std::string prefix = folded.empty() ? std::string() : folded + '\\';
  std::vector<std::string> names;
  // Keys with the prefix sit together in the sorted map from lower_bound on. For "Software",
  // "software\quorrin" gives "Quorrin", while "software\quorrin\x" is skipped as a grandchild.
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix); ++it) {
    if (it->first.size() == prefix.size()) continue;  // the key itself (root)
    // Names are cut from the stored path, so they keep their created spelling.
    const std::string_view rest = std::string_view(it->second.path).substr(prefix.size());
    if (rest.find('\\') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

bool Hive::DeleteKey(std::string_view path) {
  const std::string folded = Fold(NormalisePath(path));
  // The root and keys with subkeys are never deleted, and a missing key gives false through erase.
  if (folded.empty() || HasSubKeys(folded)) return false;
  return keys_.erase(folded) == 1;
}

const HiveValue* Hive::FindValue(const HiveKey& key, std::string_view name) {
  for (const auto& value : key.values) {
    if (SameFolded(value.name, name)) return &value;
  }
  return nullptr;
}

void Hive::SetValue(HiveKey& key, std::string_view name, std::uint32_t type, std::string data) {
  for (auto& value : key.values) {
    // Replacing a value keeps its first spelling and its place; a new name goes to the end.
    if (SameFolded(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  key.values.push_back(HiveValue{std::string(name), type, std::move(data)});
}

bool Hive::DeleteValue(HiveKey& key, std::string_view name) {
  return std::erase_if(key.values, [name](const HiveValue& value) { return SameFolded(value.name, name); }) > 0;
}

std::optional<Hive> ParseHive(std::string_view text, HiveParseError* error) {
  Hive hive;
  HiveKey* current = nullptr;
  std::size_t line_number = 0;
  bool header_seen = false;
  std::set<std::string> listed;
  auto fail = [&](std::string reason) -> std::optional<Hive> {
    if (error != nullptr) *error = HiveParseError{line_number, std::move(reason)};
    return std::nullopt;
  };
  // Only fully empty text skips the header check; a lone newline fails it.
  if (text.empty()) return hive;  // a file that never got content
  while (!text.empty()) {
    ++line_number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header_seen) {
      if (line != kHeader) return fail("not a settings file of this format");
      header_seen = true;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) return fail("key line without its closing ']'");
      auto path = UnescapeField(line.substr(1, line.size() - 2));
      // A path must already be in normal form, so "[Software\\X]" or "[\X]" is refused rather than
      // silently changed.
      if (!path || Hive::NormalisePath(*path) != *path) return fail("malformed key path");
      // A key may already exist as the parent of one listed before it.
      if (!listed.insert(Hive::Fold(*path)).second) return fail("key listed twice");
      // CreateKey returns false for a key made earlier as a parent, but FindKey finds it either
      // way, and its spelling stays that of the first path that named it.
      hive.CreateKey(*path);
      current = hive.FindKey(*path);
      continue;
    }
    if (current == nullptr) return fail("value outside any key");
    std::string reason;
    auto value = ParseValueLine(line, reason);
    if (!value) return fail(reason);
    // Duplicate names are compared without case, as lookups are.
    if (Hive::FindValue(*current, value->name) != nullptr) return fail("value listed twice");
    current->values.push_back(std::move(*value));
  }
  return hive;
}

std::string SerialiseHive(const Hive& hive) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [folded, key] : hive.keys()) {
    // The root is written only when it has values. Every other key is written, even an empty one,
    // so keys without values and parents made on the fly survive a round trip.
    if (folded.empty() && key.values.empty()) continue;
    out += '[';
    out += EscapeField(key.path);
    out += "]\n";
    for (const auto& value : key.values) {
      out += '"';
      out += EscapeField(value.name);
      out += "\" = ";
      // Only NUL-terminated REG_SZ data uses the sz form, which drops the NUL for the parser to
      // add back. Other REG_SZ data goes through the type form below.
      if (value.type == kTypeString && !value.data.empty() && value.data.back() == '\0') {
        out += "sz \"";
        out += EscapeField(std::string_view(value.data).substr(0, value.data.size() - 1));
        out += '"';
      } else if (value.type == kTypeDword && value.data.size() == 4) {
        static constexpr char kDigits[] = "0123456789abcdef";
        const std::uint32_t number = DecodeDword(value.data);
        out += "dword 0x";
        // Writes eight lowercase digits, most significant first, the count the parser requires: 31
        // gives "0000001f".
        for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(number >> shift) & 0x0F];
      } else {
        out += "type ";
        out += std::to_string(value.type);
        out += " \"";
        out += EscapeField(value.data);
        out += '"';
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace selvane::platform::registry
