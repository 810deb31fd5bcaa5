/*
 * Turns the dialog's fields into one mail message: To, the sender, Cc (with the optional copy to
 * self), Bcc, one attachment per comma-separated path, then body and subject. A path that fails to
 * load is still attached, and only the first such path is kept in `unreadable` for the caller to
 * report.
 */
#include "selvane/send/compose.h"

namespace selvane::send {

using smtp::RecipientKind;

std::string CcWithCopyToSelf(std::string_view cc, std::string_view fromEmail, bool sendCopy) {
    if (!sendCopy) return std::string(cc);
    if (cc.empty()) return std::string(fromEmail);
    return std::string(cc) + ";" + std::string(fromEmail);
}

Composed ComposeMessage(const SendFields& fields) {
    Composed composed;
    smtp::CMailMessage& message = composed.message;
    // A misplaced ">" keeps the addresses read before it; the rest of the
    // text is dropped, as the recipient boxes have always behaved.
    message.AddRecipients(fields.to, RecipientKind::kTo);
    message.SetFrom(smtp::CMailAddress(fields.fromName, fields.fromEmail));
    const std::string cc = CcWithCopyToSelf(fields.cc, fields.fromEmail, fields.sendCopy);
    if (!cc.empty()) message.AddRecipients(cc, RecipientKind::kCc);
    if (!fields.bcc.empty()) message.AddRecipients(fields.bcc, RecipientKind::kBcc);

    // Empty pieces, as in "a,,b" or after a trailing comma, are skipped rather than loaded.
    std::string_view rest = fields.attach;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view path = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (path.empty()) continue;
        smtp::CMailAttachment attachment;
        if (!attachment.Load(std::string(path)) && !composed.unreadable) composed.unreadable = std::string(path);
        message.AddAttachment(std::move(attachment));
    }

    message.SetBody(fields.body);
    message.SetSubject(fields.subject);
    return composed;
}

}  // namespace selvane::send
