// The receiving side's message boxes (caption "Selvane") and their texts.
#pragma once

#include <string>
#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::mailreceive {

void Show(std::string_view text, ui::Icon icon, ui::Window* owner);

// "An Error occurred while decrypting email. Error <code>"
std::string PlainError(std::string_view code);
// "An Error occurred while decrypting email. Selvane failed to decrypt attachment(s). Error <code>"
std::string AttachmentError(std::string_view code);
// The same with "Decrypting" capitalised, as the name and stream steps spell it.
std::string AttachmentErrorCapital(std::string_view code);
// "An Error occurred while decrypting email. Selvane was unable to fetch Outlook user information. Error <code>"
std::string UserInfoError(std::string_view code);

inline constexpr const char* kMultipleSelection =
    "Multiple selections are not allowed. Please select only one message you want to decrypt.";
inline constexpr const char* kNotEncryptedEmail = "This is not an Selvane encrypted email.";
inline constexpr const char* kOpenOutermost =
    "An error occured while decrypting email. If it is an embeded email,please decrypt outermost email.";
inline constexpr const char* kUnsupportedAttachment =
    "An Error occurred while decrypting email. Unsupported attachment type. Error 313.3";
inline constexpr const char* kExpired =
    " The time frame in which this email/file can be accessed has expired.";
inline constexpr const char* kBodyNotForUsText =
    "An Error occurred while decrypting email. This email is not encrypted for your computer and / or password.";
inline constexpr const char* kDocumentNotForUs = "is not encrypted for your computer and / or password.";
inline constexpr const char* kIncorrectPassword = "Incorrect password. Please try again.";
inline constexpr const char* kBlankPassword = "Password cannot be blank.";
inline constexpr const char* kOleUnreadable =
    "An Error occurred while decrypting email. Selvane failed to retrieve the embedded object. Error 300.1.2";
inline constexpr const char* kOleUndecryptable =
    "An Error occurred while encrypting email. Selvane failed to decrypt the embedded object. Error 300.4";
inline constexpr const char* kOleWriteBack =
    "An Error occurred while encrypting email. Selvane failed to retrieve the embedded object. Error 200.3.1";
inline constexpr const char* kDecryptedBodyText = "Decrypted Message Body";

}  // namespace selvane::mailreceive
