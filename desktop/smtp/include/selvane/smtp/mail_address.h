#pragma once

#include <string>

namespace selvane::smtp {

class CMailAddress {
 public:
  CMailAddress() = default;
  CMailAddress(std::string friendly_name, std::string email_address)
      : friendly_name_(std::move(friendly_name)), email_address_(std::move(email_address)) {}

  const std::string& FriendlyName() const { return friendly_name_; }
  const std::string& EmailAddress() const { return email_address_; }

  // "Name <address>", or the address alone when there is no name.
  std::string GetRegularFormat() const;

 private:
  std::string friendly_name_;
  std::string email_address_;
};

}  // namespace selvane::smtp
