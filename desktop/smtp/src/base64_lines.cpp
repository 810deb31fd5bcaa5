#include "selvane/smtp/base64_lines.h"

#include <cstring>

namespace selvane::smtp {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 76;
}  // namespace

std::size_t Base64LineEncoder::EncodedSize(std::size_t input_size) {
  std::size_t chars = (input_size + 2) / 3 * 4;
  return chars + 2 * (chars / kLineLength) + 2;
}

void Base64LineEncoder::EmitGroup(const unsigned char* group) {
  char quad[4] = {kAlphabet[group[0] >> 2], kAlphabet[((group[0] & 0x03) << 4) | (group[1] >> 4)],
                  kAlphabet[((group[1] & 0x0f) << 2) | (group[2] >> 6)], kAlphabet[group[2] & 0x3f]};
  out_.append(quad, 4);
  line_length_ += 4;
  if (line_length_ == kLineLength) {
    out_.append("\r\n", 2);
    line_length_ = 0;
  }
}

void Base64LineEncoder::Append(const unsigned char* data, std::size_t size) {
  if (pending_size_ > 0) {
    while (pending_size_ < 3 && size > 0) {
      pending_[pending_size_++] = *data++;
      --size;
    }
    if (pending_size_ < 3) return;
    EmitGroup(pending_);
    pending_size_ = 0;
  }
  for (; size >= 3; data += 3, size -= 3) EmitGroup(data);
  std::memcpy(pending_, data, size);
  pending_size_ = size;
}

void Base64LineEncoder::Finish() {
  if (pending_size_ > 0) {
    unsigned char group[3] = {};
    std::memcpy(group, pending_, pending_size_);
    std::size_t quad_start = out_.size();
    EmitGroup(group);
    // The characters that stand only for the zero fill become padding.
    out_[quad_start + 3] = '=';
    if (pending_size_ == 1) out_[quad_start + 2] = '=';
    pending_size_ = 0;
  }
  out_.append("\r\n", 2);
  line_length_ = 0;
}

std::string EncodeBase64Lines(std::string_view input) {
  std::string out;
  out.reserve(Base64LineEncoder::EncodedSize(input.size()));
  Base64LineEncoder encoder(out);
  encoder.Append(reinterpret_cast<const unsigned char*>(input.data()), input.size());
  encoder.Finish();
  return out;
}

}  // namespace selvane::smtp
