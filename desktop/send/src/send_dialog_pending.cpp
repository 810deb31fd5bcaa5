// Placeholder until the SMTP send dialog lands: it says plainly that the
// built-in mail path is missing instead of pretending to send.
#include "selvane/send/send_dialog.h"

#include "selvane/ui/ui.h"

namespace selvane::send {

int RunSendSmtpDialog(const std::string&, const std::string&, ui::Window* owner) {
    ui::current().messageBox("The built-in mail sender is not available in this build.", "Selvane",
                             ui::Buttons::Ok, ui::Icon::Error, owner);
    return ui::kIdCancel;
}

}  // namespace selvane::send
