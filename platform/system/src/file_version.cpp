/*
 * Reads a dotted version of two to four parts, each from 0 to 65535, either from text or from a
 * ".version" file beside a program; parts that are not given become zero.
 */
#include "selvane/platform/file_version.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>

namespace selvane::platform {

std::optional<FileVersion> ParseFileVersion(std::string_view text) {
  // Only one trailing "\n" or "\r\n" is dropped, so "11.0\n\n" still ends in a newline and is
  // rejected.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  std::array<std::uint16_t, 4> parts{};
  std::size_t count = 0;
  const char* cursor = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    // Each part must start with a digit, which rejects empty parts ("11.", ".11"), signs and
    // spaces; reaching four parts with more text left rejects a fifth part.
    if (count == parts.size() || cursor == end || *cursor < '0' || *cursor > '9') return std::nullopt;
    const auto [next, error] = std::from_chars(cursor, end, parts[count]);
    // from_chars into a uint16_t reports out of range for values over 65535, such as the first
    // part of "65536.0".
    if (error != std::errc()) return std::nullopt;
    ++count;
    cursor = next;
    if (cursor == end) break;
    if (*cursor != '.') return std::nullopt;
    ++cursor;
  }
  // A single number such as "11" is not a version.
  if (count < 2) return std::nullopt;
  return FileVersion{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<FileVersion> ReadFileVersion(const std::string& program_path) {
  struct stat info {};
  // The program itself must exist and be a regular file (stat follows links) before its version
  // file is read.
  if (::stat(program_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::ifstream in(program_path + ".version", std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  constexpr std::size_t kMaxLength = 64;
  // Reading one byte more than the limit tells a 65-byte file apart from a 64-byte one.
  text.resize(kMaxLength + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxLength) return std::nullopt;
  return ParseFileVersion(text);
}

}  // namespace selvane::platform
