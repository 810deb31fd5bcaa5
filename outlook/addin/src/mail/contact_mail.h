// The contact-information mail: the user's own record as a contact file,
// handed to the default mail client's compose dialog.
#pragma once

#include <string>

#include "selvane/mapi/hresult.h"

namespace selvane::mailward::mail {

struct ContactDetails {
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string location;
};

// Until it is built it answers E_NOTIMPL and sends nothing.
HRESULT SendContactInformation(const ContactDetails& details);

}  // namespace selvane::mailward::mail
