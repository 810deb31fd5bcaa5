#pragma once

#include <cstddef>
#include <string_view>
#include <string>

namespace selvane::smtp {

// Base64 in mail layout: "\r\n" after every 76 output characters and one more
// after the last group in every case, so input can be fed piece by piece.
// Writes into a buffer of EncodedSize(total input) bytes given by the caller,
// so a large file's text is written once, straight into its final place.
class Base64LineEncoder {
 public:
  explicit Base64LineEncoder(char* out) : out_(out) {}

  static std::size_t EncodedSize(std::size_t input_size);

  void Append(const unsigned char* data, std::size_t size);
  void Finish();
  std::size_t Written() const { return written_; }

 private:
  void EmitGroups(const unsigned char* data, std::size_t groups);

  char* out_;
  std::size_t written_ = 0;
  unsigned char pending_[3] = {};
  std::size_t pending_size_ = 0;
  std::size_t line_length_ = 0;
};

std::string EncodeBase64Lines(std::string_view input);

}  // namespace selvane::smtp
