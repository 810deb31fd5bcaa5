/*
 * Formats an address either as the bare address or as "Name <address>" when a friendly name is
 * set.
 */
#include "selvane/smtp/mail_address.h"

namespace selvane::smtp {

std::string CMailAddress::GetRegularFormat() const {
  if (friendly_name_.empty()) return email_address_;
  return friendly_name_ + " <" + email_address_ + ">";
}

}  // namespace selvane::smtp
