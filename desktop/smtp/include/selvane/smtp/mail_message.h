#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/smtp/mail_address.h"
#include "selvane/smtp/mail_attachment.h"

namespace selvane::smtp {

enum class RecipientKind { kTo = 0, kCc = 1, kBcc = 2 };

inline constexpr char kMimeBoundary[] = "#BOUNDARY#";

class CMailMessage {
 public:
  static constexpr char kMailerName[] = "CSMTPConnection v1.3";

  void SetFrom(CMailAddress from) { from_ = std::move(from); }
  const CMailAddress& From() const { return from_; }
  void SetReplyTo(CMailAddress reply_to) { reply_to_ = std::move(reply_to); }
  const CMailAddress& ReplyTo() const { return reply_to_; }
  void SetSubject(std::string subject) { subject_ = std::move(subject); }
  const std::string& Subject() const { return subject_; }
  const char* Mailer() const { return kMailerName; }

  // Adds every address of a ","/";"-separated text; false with error 13 for
  // a misplaced ">" (addresses before it stay added).
  bool AddRecipients(std::string_view text, RecipientKind kind);
  void AddRecipient(CMailAddress address, RecipientKind kind);
  const std::vector<CMailAddress>& Recipients(RecipientKind kind) const;

  // Keeps the order of adding; returns the attachment's index.
  std::size_t AddAttachment(CMailAttachment attachment);
  const std::vector<CMailAttachment>& Attachments() const { return attachments_; }

  // Stores the text as it goes on the wire: quoted-printable with CRLF line
  // ends, then dot-stuffed.
  void SetBody(std::string_view text);
  const std::string& Body() const { return body_; }
  // "us-ascii" for plain ASCII text, "utf-8" otherwise.
  const char* BodyCharset() const { return body_is_ascii_ ? "us-ascii" : "utf-8"; }

  // The header block, ending with its empty line, dated now.
  std::string GetHeader() const;
  std::string ComposeHeader(const std::string& date_text) const;

  // The pieces of the multipart layout that go around the body and each
  // attachment's encoded data.
  std::string TextPartHeader() const;
  static std::string AttachmentPartHeader(const CMailAttachment& attachment);
  static constexpr char kClosingBoundary[] = "\r\n--#BOUNDARY#--";

 private:
  // The array of one kind, const or not as `message` is.
  template <typename Message>
  static auto& RecipientsOf(Message& message, RecipientKind kind);

  CMailAddress from_;
  CMailAddress reply_to_;
  std::string subject_;
  std::string body_;
  bool body_is_ascii_ = true;
  std::vector<CMailAddress> to_;
  std::vector<CMailAddress> cc_;
  std::vector<CMailAddress> bcc_;
  std::vector<CMailAttachment> attachments_;
};

}  // namespace selvane::smtp
