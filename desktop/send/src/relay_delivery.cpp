#include "selvane/send/relay_delivery.h"

#include "selvane/smtp/smtp_connection.h"

namespace selvane::send {

Delivery DeliverThroughRelay(const smtp::CMailMessage& message, const RelaySettings& relay) {
    if (!relay.usable()) return Delivery::kNoConnection;
    smtp::CSMTPConnection connection;
    if (!connection.Connect(relay.host, static_cast<unsigned short>(relay.port))) return Delivery::kNoConnection;
    if (!connection.SendMessage(message)) return Delivery::kRefused;
    // The relay has taken the message; how it answers QUIT changes nothing.
    connection.Disconnect();
    return Delivery::kSent;
}

}  // namespace selvane::send
