#pragma once

#include <cstddef>
#include <string_view>
#include <string>

namespace selvane::smtp {

// Base64 in mail layout: "\r\n" after every 76 output characters and one more
// after the last group in every case, so input can be fed piece by piece.
class Base64LineEncoder {
 public:
  explicit Base64LineEncoder(std::string& out) : out_(out) {}

  // Bytes of output for `input_size` bytes of input, so callers can reserve once.
  static std::size_t EncodedSize(std::size_t input_size);

  void Append(const unsigned char* data, std::size_t size);
  void Finish();

 private:
  void EmitGroups(const unsigned char* data, std::size_t groups);

  std::string& out_;
  unsigned char pending_[3] = {};
  std::size_t pending_size_ = 0;
  std::size_t line_length_ = 0;
};

std::string EncodeBase64Lines(std::string_view input);

}  // namespace selvane::smtp
