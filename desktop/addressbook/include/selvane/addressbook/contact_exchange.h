// The two "Send" buttons of the Address Book dialog: the invitation and the
// user's own contact details, both handed to the maker's web forms.
#pragma once

#include "selvane/ui/ui.h"

namespace selvane::addressbook {

void openSendTobrin(ui::Window* owner);
void openSendMyContactInfo(ui::Window* owner);

}  // namespace selvane::addressbook
