// The invitation mail (install Tobrin and send your contact details back),
// handed to the default mail client's compose dialog.
#pragma once

#include <string>
#include <vector>

#include "selvane/mapi/hresult.h"

namespace selvane::mailward::mail {

// With no recipients the user addresses it in the client. The caller sets the
// pending compose marker to "own mail" first. Until it is built it answers
// E_NOTIMPL and sends nothing.
HRESULT SendTobrinInvitation(const std::vector<std::string>& recipients);

}  // namespace selvane::mailward::mail
