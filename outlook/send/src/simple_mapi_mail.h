// Hands a prepared message to the default mail client's compose dialog.
#pragma once

#include <string>

#include "selvane/platform/simple_mapi.h"

namespace selvane::mailsend {

// Loads the Simple MAPI library ("" for the platform's default), calls
// MAPISendMail(0, 0, message, MAPI_LOGON_UI | MAPI_DIALOG, 0) and frees the
// library. A missing library or entry point sends nothing; the client's
// answer is not examined. Returns whether MAPISendMail was called.
bool SendThroughSimpleMapi(platform::mapi::MapiMessage& message, const std::string& library);

}  // namespace selvane::mailsend
