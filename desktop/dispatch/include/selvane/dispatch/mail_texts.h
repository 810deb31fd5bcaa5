// Texts mail dispatch shows.
#pragma once

#include <string_view>

namespace selvane::dispatch::text {

// Caption of every message box that dispatch shows.
inline constexpr std::string_view kCaption = "Selvane";
inline constexpr std::string_view kMapiInitFailed = "Error initializing MAPI";
// Shown when the Recipients rows pass kMaxRecipients; nothing is sent then.
inline constexpr std::string_view kTooManyRecipients = "You have selected too many recipients";
// Shown as a warning when the container list reaches its limit; the list is cut, not refused.
inline constexpr std::string_view kTooManyAttachments =
    "There are over 100 file attachments selected, only the first 100 will be attached";
// The trailing blank belongs to the text, and the tests compare it exactly.
inline constexpr std::string_view kClientFailed = "Error to open default mail client. ";
inline constexpr std::string_view kAskAlternate =
    "Selvane failed to send the mail using your default mail client.\nDo you want to send the mail using "
    "alternate method?";
// Fixed texts written into every outgoing Simple MAPI message: its received date, the originator's
// name and the prefix put before each recipient address.
inline constexpr std::string_view kDateReceived = "1991/03/23 12:00";
inline constexpr std::string_view kOriginatorName = "ONE";
inline constexpr std::string_view kAddressPrefix = "SMTP:";

}  // namespace selvane::dispatch::text
