// The question about attachments that are encrypted already.
#pragma once

#include "selvane/mailward/send_state.h"

namespace selvane::mailsend {

// Asked once per compose window until answered Continue Sending. True to go
// on (the attachment stays as it is), false when the user cancelled.
bool ConfirmPreEncrypted(SendState& state, ui::Window* owner);

}  // namespace selvane::mailsend
