// The built-in SMTP send dialog ("Selvane - Email Encrypted Files"): the
// fallback when the default mail client cannot take the message.
#pragma once

#include <string>

namespace selvane::ui {
class Window;
}

namespace selvane::send {

// Shows the dialog modally with the To text (addresses joined by ";") and the
// attachment text (container paths joined by ",") preset. Returns the dialog's
// end result (ui::kIdOk after a send, ui::kIdCancel otherwise).
int RunSendSmtpDialog(const std::string& toText, const std::string& attachText,
                      ui::Window* owner = nullptr);

}  // namespace selvane::send
