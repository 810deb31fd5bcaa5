#include "mail/invitation_mail.h"

namespace selvane::mailward::mail {

// Not built yet.
HRESULT SendTobrinInvitation(const std::vector<std::string>&) { return E_NOTIMPL; }

}  // namespace selvane::mailward::mail
