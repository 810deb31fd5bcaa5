// One message handed to the mail relay over SMTP.
#pragma once

#include "selvane/send/sender_settings.h"
#include "selvane/smtp/mail_message.h"

namespace selvane::send {

enum class Delivery {
    kSent,
    kNoConnection,  // no relay, no greeting, or HELO refused
    kRefused,       // the relay refused the sender, a recipient or the message
};

// Connect, send, disconnect. Each reply is awaited at most the client's
// time-out after its last data, so an unresponsive relay cannot hang the caller.
Delivery DeliverThroughRelay(const smtp::CMailMessage& message, const RelaySettings& relay);

}  // namespace selvane::send
