/*
 * Holds a mail's sender, recipient lists, subject, body and attachments, and composes the header
 * and MIME part headers that CSMTPConnection::SendMessage sends. SetBody stores the body already
 * quoted-printable encoded and dot-stuffed, ready to send. With attachments, the header declares
 * multipart/mixed with the literal boundary "#BOUNDARY#". Without them, the header declares
 * text/plain directly. Bcc recipients never appear in the header; they are used only for RCPT
 * commands.
 */
#include "selvane/smtp/mail_message.h"

#include "selvane/smtp/dot_stuffing.h"
#include "selvane/smtp/header_text.h"
#include "selvane/smtp/quoted_printable.h"
#include "selvane/smtp/recipient_list.h"

namespace selvane::smtp {

namespace {

// Addresses are joined with a bare comma, and an empty list gives an empty string.
std::string JoinRegularForms(const std::vector<CMailAddress>& addresses) {
  std::string text;
  for (const CMailAddress& address : addresses) {
    if (!text.empty()) text += ',';
    text += address.GetRegularFormat();
  }
  return text;
}

// Any byte of 0x80 or above makes the text non-ASCII, which selects UTF-8 as the charset instead
// of US-ASCII.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// One template serves both the const and the non-const callers and returns the matching list.
template <typename Message>
auto& CMailMessage::RecipientsOf(Message& message, RecipientKind kind) {
  switch (kind) {
    case RecipientKind::kCc:
      return message.cc_;
    case RecipientKind::kBcc:
      return message.bcc_;
    case RecipientKind::kTo:
      break;
  }
  // kTo, and any value not listed in the switch, selects the To list.
  return message.to_;
}

const std::vector<CMailAddress>& CMailMessage::Recipients(RecipientKind kind) const {
  return RecipientsOf(*this, kind);
}

bool CMailMessage::AddRecipients(std::string_view text, RecipientKind kind) {
  // Parsed addresses are appended to the chosen list. On a parse failure, any earlier pieces that
  // were already appended remain in it.
  return ParseRecipientList(text, RecipientsOf(*this, kind));
}

void CMailMessage::AddRecipient(CMailAddress address, RecipientKind kind) {
  RecipientsOf(*this, kind).push_back(std::move(address));
}

std::size_t CMailMessage::AddAttachment(CMailAttachment attachment) {
  attachments_.push_back(std::move(attachment));
  // Returns the new attachment's index in attachments_.
  return attachments_.size() - 1;
}

void CMailMessage::SetBody(std::string_view text) {
  // The layout always puts a line end after the body, so the encoded text
  // closes with a soft break and the receiver gets back exactly `text`.
  body_ = DotStuff(EncodeQuotedPrintable(text, true));
  body_is_ascii_ = IsAscii(text);
}

// The current time is formatted in the local zone. ComposeHeader takes the date text separately,
// so a fixed date can also be passed in.
std::string CMailMessage::GetHeader() const { return ComposeHeader(FormatMailDate(std::time(nullptr))); }

std::string CMailMessage::ComposeHeader(const std::string& date_text) const {
  std::string header;
  // Every user-supplied value goes through StripLineBreaks, so it cannot add extra header lines.
  header += "From: " + StripLineBreaks(from_.GetRegularFormat()) + "\r\n";
  header += "To: " + StripLineBreaks(JoinRegularForms(to_)) + "\r\n";
  std::string cc_text = JoinRegularForms(cc_);
  if (!cc_text.empty()) header += "Cc: " + StripLineBreaks(cc_text) + "\r\n";
  header += "Subject: " + StripLineBreaks(subject_) + "\r\n";
  header += "Date: " + StripLineBreaks(date_text) + "\r\n";
  header += std::string("X-Mailer: ") + kMailerName + "\r\n";
  // A Reply-To line is written only when its address is non-empty.
  if (!reply_to_.EmailAddress().empty()) header += "Reply-To: " + StripLineBreaks(reply_to_.GetRegularFormat()) + "\r\n";
  if (!attachments_.empty()) {
    header += "MIME-Version: 1.0\r\nContent-type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n";
  } else {
    // Without attachments, the body's charset and transfer encoding are declared in the main
    // header itself.
    header += "MIME-Version: 1.0\r\nContent-type: text/plain; charset=";
    header += body_is_ascii_ ? "US-ASCII" : "UTF-8";
    header += "\r\nContent-Transfer-Encoding: quoted-printable\r\n";
  }
  // The empty line ends the header block.
  header += "\r\n";
  return header;
}

// The leading CRLF separates this boundary line from the end of the main header.
std::string CMailMessage::TextPartHeader() const {
  return std::string("\r\n--#BOUNDARY#\r\nContent-Type: text/plain; charset=") + BodyCharset() +
         "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
}

std::string CMailMessage::AttachmentPartHeader(const CMailAttachment& attachment) {
  return "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=" +
         StripLineBreaks(attachment.FileName()) +
         "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=" +
         StripLineBreaks(attachment.Title()) + "\r\n\r\n";
}

}  // namespace selvane::smtp
