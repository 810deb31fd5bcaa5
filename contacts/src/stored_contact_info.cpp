/*
 * Reads and writes the five contact values under kContactInfoKey for the current user.
 * LoadStoredContactInfo falls back to StoreContactInfo when the key cannot be opened, so a first
 * read creates the key; both dialogs load in onInit and store on OK.
 */
#include "selvane/contacts/stored_contact_info.h"

#include "selvane/platform/registry.h"

namespace selvane::contacts {

namespace reg = platform::registry;

namespace {

constexpr std::string_view kSaveValue = "SaveContactInfo";
constexpr std::string_view kFirstNameValue = "ContactFName";
constexpr std::string_view kLastNameValue = "ContactLName";
constexpr std::string_view kEmailValue = "ContactEmail";
constexpr std::string_view kLocationValue = "ContactLocation";

// A value that cannot be read counts as empty.
std::string ReadOrEmpty(const reg::Key& key, std::string_view name) {
    std::string text;
    // Any read error, a missing value included, gives an empty string instead of failing the whole
    // load.
    if (key.ReadString(name, text) != platform::ERROR_SUCCESS) return {};
    return text;
}

}  // namespace

bool ParseSaveFlag(std::string_view text) {
    // Only these three spellings count; "TRUE " or "yes" read as false.
    return text == "TRUE" || text == "true" || text == "True";
}

StoredContactInfo LoadStoredContactInfo() {
    StoredContactInfo info;
    reg::Key key;
    if (reg::Key::Open(reg::Root::CurrentUser, kContactInfoKey, reg::Access::ReadWrite, key) !=
        platform::ERROR_SUCCESS) {
        // The write's result is ignored, so the defaults are returned even when the key cannot be
        // created.
        StoreContactInfo(info.save, info.firstName, info.lastName, info.email, info.location);
        return info;
    }
    // A missing flag means "save"; one that cannot be read counts as empty, so "don't".
    std::string flag;
    const long flagRead = key.ReadString(kSaveValue, flag);
    // Three outcomes: a missing value keeps the default true, a successful read is parsed, and any
    // other error gives false.
    if (flagRead != platform::ERROR_FILE_NOT_FOUND) {
        info.save = flagRead == platform::ERROR_SUCCESS && ParseSaveFlag(flag);
    }
    info.firstName = ReadOrEmpty(key, kFirstNameValue);
    info.lastName = ReadOrEmpty(key, kLastNameValue);
    info.email = ReadOrEmpty(key, kEmailValue);
    info.location = ReadOrEmpty(key, kLocationValue);
    return info;
}

int StoreContactInfo(bool save, std::string_view firstName, std::string_view lastName,
                     std::string_view email, std::string_view location) {
    reg::Key key;
    if (reg::Key::Create(reg::Root::CurrentUser, kContactInfoKey, key) != platform::ERROR_SUCCESS) {
        return -1;
    }
    // One write for all five: a failure midway must not leave one person's
    // name beside another's address.
    const long written = key.WriteStrings({{kSaveValue, save ? "TRUE" : "FALSE"},
                                           {kFirstNameValue, firstName},
                                           {kLastNameValue, lastName},
                                           {kEmailValue, email},
                                           {kLocationValue, location}});
    return written == platform::ERROR_SUCCESS ? 1 : -1;
}

}  // namespace selvane::contacts
