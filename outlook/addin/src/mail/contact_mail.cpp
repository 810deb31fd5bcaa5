#include "mail/contact_mail.h"

namespace selvane::mailward::mail {

// Not built yet.
HRESULT SendContactInformation(const ContactDetails&) { return E_NOTIMPL; }

}  // namespace selvane::mailward::mail
