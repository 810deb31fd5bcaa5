#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace selvane::smtp {

// A file to send, held as its base64 text in mail layout. Move-only: the
// encoded text of a large file is never copied.
class CMailAttachment {
 public:
  CMailAttachment() = default;
  CMailAttachment(const CMailAttachment&) = delete;
  CMailAttachment& operator=(const CMailAttachment&) = delete;
  CMailAttachment(CMailAttachment&&) noexcept = default;
  CMailAttachment& operator=(CMailAttachment&&) noexcept = default;

  // Reads the file in pieces and encodes each piece straight into the
  // attachment's text (the file as long as it was when opened); file name and
  // title become the file's base name. Returns false (leaving the attachment
  // empty) when the file cannot be read.
  bool Load(const std::string& path);

  const std::string& FileName() const { return file_name_; }
  const std::string& Title() const { return title_; }
  std::string_view EncodedData() const { return {encoded_.get(), encoded_length_}; }
  std::size_t EncodedLength() const { return encoded_length_; }

 private:
  std::string file_name_;
  std::string title_;
  std::unique_ptr<char[]> encoded_;
  std::size_t encoded_length_ = 0;
};

}  // namespace selvane::smtp
