// The user's own contact details as remembered in the registry. The desktop
// program, the add-in and the companion share them.
#pragma once

#include <string>
#include <string_view>

namespace selvane::contacts {

// HKEY_CURRENT_USER key that holds the details.
inline constexpr std::string_view kContactInfoKey = "Quorrin\\OutlookSettings\\ContactInfo";

struct StoredContactInfo {
    bool save = true;  // "SaveContactInfo"
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string location;
};

// Reads the stored details. When the key cannot be opened, the defaults (save
// flag true, empty texts) are returned and written at once.
StoredContactInfo LoadStoredContactInfo();

// Writes all five values; returns 1, or -1 when the key cannot be created or written.
int StoreContactInfo(bool save, std::string_view firstName, std::string_view lastName,
                     std::string_view email, std::string_view location);

// "TRUE", "true" and "True" read as true; anything else as false.
bool ParseSaveFlag(std::string_view text);

}  // namespace selvane::contacts
