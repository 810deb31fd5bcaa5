/*
 * Encodes bytes as base64 in 76-character lines each ended by CRLF, writing into a caller-supplied
 * buffer that EncodedSize has sized. Append takes input in pieces of any size: it keeps up to two
 * leftover bytes in pending_ until a 3-byte group is complete, and hands whole groups to
 * EmitGroups. EmitGroups tracks the current line's length in line_length_ and inserts line ends as
 * each line fills. Where the current line is empty and whole lines are available, it first offers
 * them to the vector path. Finish pads the last partial group and always appends one closing CRLF.
 */
#include "selvane/smtp/base64_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base64_wide.h"

namespace selvane::smtp {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 76;
constexpr std::size_t kGroupsPerLine = kLineLength / 4;

// Two output characters for every 12 bits of input: one look-up per half group.
constexpr std::array<char, 2 * 4096> MakePairTable() {
  std::array<char, 2 * 4096> table{};
  for (std::size_t v = 0; v < 4096; ++v) {
    table[2 * v] = kAlphabet[v >> 6];
    table[2 * v + 1] = kAlphabet[v & 0x3f];
  }
  return table;
}
constexpr std::array<char, 2 * 4096> kPairs = MakePairTable();

// Splits the 24 bits of three bytes into two 12-bit halves and copies two characters per half from
// kPairs.
inline char* EncodeGroup(const unsigned char* in, char* out) {
  std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
  std::memcpy(out, &kPairs[2 * (v >> 12)], 2);
  std::memcpy(out + 2, &kPairs[2 * (v & 0xfff)], 2);
  return out + 4;
}

}  // namespace

// For 58 bytes: 20 groups give 80 characters, one full 76-character line adds 2, and the closing
// CRLF adds 2, so 84 in total.
std::size_t Base64LineEncoder::EncodedSize(std::size_t input_size) {
  std::size_t chars = (input_size + 2) / 3 * 4;
  return chars + 2 * (chars / kLineLength) + 2;
}

void Base64LineEncoder::EmitGroups(const unsigned char* data, std::size_t groups) {
  // The line ends are counted and written_ is advanced before any writing, because the wide path
  // and the loop below both write from the same out pointer.
  std::size_t line_ends = (line_length_ + 4 * groups) / kLineLength;
  char* out = out_ + written_;
  written_ += 4 * groups + 2 * line_ends;
  // The wide path writes whole 78-byte lines, so it is used only when the current line is empty.
  // If EncodeWholeLines returns false, the loop below encodes everything.
  if (line_length_ == 0 && groups >= kGroupsPerLine) {
    std::size_t lines = groups / kGroupsPerLine;
    if (detail::EncodeWholeLines(data, lines, out)) {
      data += 3 * kGroupsPerLine * lines;
      out += (kLineLength + 2) * lines;
      groups -= kGroupsPerLine * lines;
    }
  }
  while (groups > 0) {
    // This takes only as many groups as still fit on the line. For example, with line_length_ at
    // 72, only one more group fits before the CRLF.
    std::size_t on_this_line = std::min(groups, kGroupsPerLine - line_length_ / 4);
    for (std::size_t i = 0; i < on_this_line; ++i, data += 3) out = EncodeGroup(data, out);
    groups -= on_this_line;
    line_length_ += 4 * on_this_line;
    if (line_length_ == kLineLength) {
      *out++ = '\r';
      *out++ = '\n';
      line_length_ = 0;
    }
  }
}

void Base64LineEncoder::Append(const unsigned char* data, std::size_t size) {
  if (pending_size_ > 0) {
    while (pending_size_ < 3 && size > 0) {
      pending_[pending_size_++] = *data++;
      --size;
    }
    // With fewer than three bytes in total, they stay pending for the next Append or for Finish.
    if (pending_size_ < 3) return;
    EmitGroups(pending_, 1);
    pending_size_ = 0;
  }
  std::size_t groups = size / 3;
  EmitGroups(data, groups);
  data += 3 * groups;
  size -= 3 * groups;
  // After the whole groups, at most two bytes remain, and they are kept for later.
  std::memcpy(pending_, data, size);
  pending_size_ = size;
}

void Base64LineEncoder::Finish() {
  if (pending_size_ > 0) {
    unsigned char group[3] = {};
    std::memcpy(group, pending_, pending_size_);
    // The position is taken before EmitGroups, because the padding must overwrite this group's
    // characters and any CRLF comes after them.
    char* quad = out_ + written_;
    EmitGroups(group, 1);
    // The characters that stand only for the zero fill become padding.
    quad[3] = '=';
    // One leftover byte gives two meaningful characters and "==". Two leftover bytes give three
    // meaningful characters and "=".
    if (pending_size_ == 1) quad[2] = '=';
    pending_size_ = 0;
  }
  // The closing CRLF is written even right after a full line, which leaves an empty last line.
  out_[written_++] = '\r';
  out_[written_++] = '\n';
  line_length_ = 0;
}

std::string EncodeBase64Lines(std::string_view input) {
  // The buffer is sized in advance and then trimmed to what was actually written.
  std::string out(Base64LineEncoder::EncodedSize(input.size()), '\0');
  Base64LineEncoder encoder(out.data());
  encoder.Append(reinterpret_cast<const unsigned char*>(input.data()), input.size());
  encoder.Finish();
  out.resize(encoder.Written());
  return out;
}

}  // namespace selvane::smtp
