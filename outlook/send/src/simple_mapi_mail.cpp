/*
 * An empty library name falls back to the platform default. The result shows only that
 * MAPISendMail was reached, since its own return value is dropped.
 */
#include "simple_mapi_mail.h"

#include "selvane/platform/mapi_loader.h"

namespace selvane::mailsend {

bool SendThroughSimpleMapi(platform::mapi::MapiMessage& message, const std::string& library) {
    namespace mapi = platform::mapi;
    mapi::SimpleMapiLibrary loaded;
    loaded.Load(library.empty() ? mapi::DefaultMapiLibrary() : library);
    const mapi::LPMAPISENDMAIL send = loaded.entry_points().MAPISendMail;
    if (send == nullptr) return false;
    send(0, 0, &message, mapi::MAPI_LOGON_UI | mapi::MAPI_DIALOG, 0);
    return true;
}

}  // namespace selvane::mailsend
