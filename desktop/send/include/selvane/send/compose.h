// Turns what the user entered in the send dialog into a mail message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "selvane/smtp/mail_message.h"

namespace selvane::send {

struct SendFields {
    std::string fromName;
    std::string fromEmail;
    bool sendCopy = false;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;
    std::string attach;  // paths joined by ","
};

// The Cc text with the sender's own address added when a copy is wanted:
// the address alone for an empty Cc, else after a ";".
std::string CcWithCopyToSelf(std::string_view cc, std::string_view fromEmail, bool sendCopy);

struct Composed {
    smtp::CMailMessage message;
    // The first attachment path that could not be read; the message then must
    // not go out, since the recipient would get an empty file in its place.
    std::optional<std::string> unreadable;
};

// Recipients (To, then the Cc of CcWithCopyToSelf, then Bcc), sender, one
// attachment per non-empty ","-separated path in order, body and subject.
Composed ComposeMessage(const SendFields& fields);

}  // namespace selvane::send
