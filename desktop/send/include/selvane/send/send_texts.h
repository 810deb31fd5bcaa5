// The texts the send dialog shows.
#pragma once

#include <string_view>

namespace selvane::send::text {

inline constexpr std::string_view kCaption = "Selvane - Email Encrypted Files";
// Caption of the check messages and questions: the program's name.
inline constexpr std::string_view kProgram = "Selvane";

inline constexpr std::string_view kNoAttachment = "Please specify an attachment.";
inline constexpr std::string_view kNoFromName = "Please enter your name.";
inline constexpr std::string_view kNoFromEmail = "Please enter your email address.";
inline constexpr std::string_view kNoRecipient = "There must be atleast one name in the To, Cc or Bcc box.";
inline constexpr std::string_view kAskNoSubject = "This message has no subject. Select OK to send anyway.";
inline constexpr std::string_view kAskNoBody = "This message has no body. Select OK to send anyway.";

inline constexpr std::string_view kConnectionErrorCaption = "SMTP Connection Error";
inline constexpr std::string_view kConnectionError = "Unable to connect to SMTP Server.";
inline constexpr std::string_view kSendErrorCaption = "Send Message Error";
inline constexpr std::string_view kSendError = "Unable to send message.";
inline constexpr std::string_view kUnknownError = "Unknown error";
// Followed by the path and a full stop.
inline constexpr std::string_view kUnreadableAttachment = "Unable to read the attachment ";

}  // namespace selvane::send::text
