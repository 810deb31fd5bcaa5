#pragma once

#include <string>
#include <vector>

#include "selvane/platform/simple_mapi.h"

namespace selvane::platform::mapi {

// The program that opens the user's mail client with a prepared message:
// SELVANE_MAIL_COMPOSER when set (tests point it at a recording stand-in),
// else "xdg-email".
std::string MailComposerProgram();

// Turns a Simple MAPI message into the composer's argument list:
//   program --utf8 [--subject S] [--body B] (--to|--cc|--bcc ADDRESS)... (--attach PATH)...
// Recipient addresses lose their "SMTP:" prefix; a recipient without an
// address uses its name; originators are skipped. Every value travels as the
// argument of its option, so no text of the message can act as an option or a
// mailto: address of its own. Returns SUCCESS_SUCCESS, or the Simple MAPI
// error for a recipient without an address or of an unknown class, or an
// attachment that is not a readable file.
ULONG BuildComposerCommand(const MapiMessage& message, const std::string& program, std::vector<std::string>& argv);

// Runs the composer for `message` and waits until it ends, as a compose dialog
// blocks its caller; the client has then taken the attachments. SUCCESS_SUCCESS
// when the composer reports success, else the matching Simple MAPI error.
ULONG ComposeWithMailClient(const MapiMessage& message);

}  // namespace selvane::platform::mapi
