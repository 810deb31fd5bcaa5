#pragma once

#include <cstddef>
#include <string>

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

  // Reads the file in pieces and encodes it; file name and title become the
  // file's base name. Returns false (leaving the attachment empty) when the
  // file cannot be read.
  bool Load(const std::string& path);

  const std::string& FileName() const { return file_name_; }
  const std::string& Title() const { return title_; }
  const std::string& EncodedData() const { return encoded_; }
  std::size_t EncodedLength() const { return encoded_.size(); }

 private:
  std::string file_name_;
  std::string title_;
  std::string encoded_;
};

}  // namespace selvane::smtp
