/*
 * Reads and writes the options as string values under two current-user registry keys, one for the
 * defaults and one for the contact details. Every flag is stored as the text TRUE or FALSE. Flags
 * are read back through ReadText and ReadFlag, which fall back to a given value when a value is
 * absent or is not a short string. ReadDefaults stores the built-in values when the defaults are
 * missing, and ReadContactSettings creates the contact key when it cannot be opened.
 */
#include "options/options_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "selvane/platform/registry.h"

namespace selvane::mailward {

namespace reg = platform::registry;

namespace {

// Values longer than this are not taken (the stored texts are short words).
constexpr std::uint32_t kMaxValueChars = 255;

std::optional<std::string> ReadText(const reg::Key& key, std::string_view name) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // Asks for the type and size alone, with no buffer, so a non-string or oversized value is
    // turned away before any text is read.
    if (key.QueryValue(name, &type, nullptr, &size) != platform::ERROR_SUCCESS) return std::nullopt;
    // The limit is kMaxValueChars + 1, leaving room for a terminator.
    if ((type != platform::REG_SZ && type != platform::REG_EXPAND_SZ) || size > kMaxValueChars + 1) {
        return std::nullopt;
    }
    std::string text;
    if (key.ReadString(name, text) != platform::ERROR_SUCCESS) return std::nullopt;
    // Cuts the text at the first zero character, so a stored terminator or embedded zero does not
    // end up in the result.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

int ReadFlag(const reg::Key& key, std::string_view name, int missing) {
    const std::optional<std::string> text = ReadText(key, name);
    if (!text) return missing;
    // A missing value takes the caller's fallback, but a present value in any other spelling, such
    // as "yes" or "TRUE ", reads as 0.
    return IsTrueText(*text) ? 1 : 0;
}

// Only exactly 1 writes TRUE; 2 or -1 write FALSE.
const char* FlagText(int value) { return value == 1 ? "TRUE" : "FALSE"; }

bool WriteFlag(const reg::Key& key, std::string_view name, int value) {
    return key.WriteString(name, FlagText(value)) == platform::ERROR_SUCCESS;
}

bool WriteOneDefault(std::string_view name, int value) {
    reg::Key key;
    if (reg::Key::Create(reg::Root::CurrentUser, kDefaultsKey, key) != platform::ERROR_SUCCESS) return false;
    return WriteFlag(key, name, value);
}

}  // namespace

bool IsTrueText(std::string_view text) { return text == "TRUE" || text == "true" || text == "True"; }

int ReadDefaults(OptionsRecord& record) {
    reg::Key key;
    const bool present = reg::Key::Open(reg::Root::CurrentUser, kDefaultsKey, reg::Access::Read, key) ==
                             platform::ERROR_SUCCESS &&
                         ReadText(key, "DefaultEncrypt").has_value();
    if (!present) {
        ApplyBuiltInValues(record);
        // Either way the record now holds the built-in values; the result tells the caller whether
        // they were stored.
        return WriteDefaults(record) == 1 ? kDefaultsWrittenFresh : kDefaultsWriteFailed;
    }
    record.decrypt = ReadFlag(key, "DefaultDecrypt", 1);
    record.encrypt = ReadFlag(key, "DefaultEncrypt", 0);
    record.boundToComputers = ReadFlag(key, "BindToComputer", 1);
    record.body = ReadFlag(key, "EncBody", 1);
    record.addPassword = ReadFlag(key, "DisplayPwd", 0);
    record.showContactDialog = ReadFlag(key, "ShowContactInfoDlg", 1);
    record.showWordWarning = ReadFlag(key, "ShowWordWarning", 1);
    record.showEncryptWarning = ReadFlag(key, "ShowEncryptWarning", 1);
    record.showReplyWarning = ReadFlag(key, "ShowReplyWarning", 1);
    // A missing or unreadable EncDays reads as "-1", the no-limit text.
    record.days = ReadText(key, "EncDays").value_or("-1");
    // Attachments are always encrypted; the stored EncAttachment is not consulted.
    record.attachments = 1;
    record.optionsSet = 0;
    record.accepted = 0;
    return kDefaultsRead;
}

int WriteDefaults(const OptionsRecord& record) {
    reg::Key key;
    if (reg::Key::Create(reg::Root::CurrentUser, kDefaultsKey, key) != platform::ERROR_SUCCESS) return -1;
    // The pairs hold views into record.days and the literals from FlagText, both of which stay
    // alive until this function returns.
    std::vector<std::pair<std::string_view, std::string_view>> values = {
        {"DefaultEncrypt", FlagText(record.encrypt)},
        {"DefaultDecrypt", FlagText(record.decrypt)},
        {"BindToComputer", FlagText(record.boundToComputers)},
        {"EncAttachment", FlagText(record.attachments)},
        {"EncBody", FlagText(record.body)},
        {"ShowContactInfoDlg", FlagText(record.showContactDialog)},
        {"DisplayPwd", FlagText(record.addPassword)},
    };
    // The warning switches are only ever switched back on here; turning one
    // off is the business of the warning itself.
    if (record.showReplyWarning == 1) values.emplace_back("ShowReplyWarning", FlagText(1));
    if (record.showWordWarning == 1) values.emplace_back("ShowWordWarning", FlagText(1));
    if (record.showEncryptWarning == 1) values.emplace_back("ShowEncryptWarning", FlagText(1));
    values.emplace_back("EncDays", record.days);
    // One write for all of them, so a failure leaves the old defaults whole.
    return key.WriteStrings(values) == platform::ERROR_SUCCESS ? 1 : -1;
}

void WriteShowEncryptWarning(int value) { WriteOneDefault("ShowEncryptWarning", value); }

void WriteShowWordWarning(int value) { WriteOneDefault("ShowWordWarning", value); }

void ReadContactSettings(OptionsRecord& record) {
    reg::Key defaults;
    // If the defaults key cannot be opened, showContactDialog is taken as 1.
    record.showContactDialog =
        reg::Key::Open(reg::Root::CurrentUser, kDefaultsKey, reg::Access::Read, defaults) == platform::ERROR_SUCCESS
            ? ReadFlag(defaults, "ShowContactInfoDlg", 1)
            : 1;
    reg::Key contact;
    if (reg::Key::Open(reg::Root::CurrentUser, kContactInfoKey, reg::Access::Read, contact) !=
        platform::ERROR_SUCCESS) {
        record.saveContact = 0;
        // Creates the contact key with the record's current contact texts and saveContact 0.
        WriteContactSettings(record);
        return;
    }
    record.saveContact = ReadFlag(contact, "SaveContactInfo", 0);
    // A missing value keeps the text already in the record.
    if (auto text = ReadText(contact, "ContactFName")) record.contactFirstName = *text;
    if (auto text = ReadText(contact, "ContactLName")) record.contactLastName = *text;
    if (auto text = ReadText(contact, "ContactEmail")) record.contactEmail = *text;
    if (auto text = ReadText(contact, "ContactLocation")) record.contactLocation = *text;
}

int WriteContactSettings(const OptionsRecord& record) {
    // Written first and separately, so it can succeed while the contact key fails; the result is 1
    // only when both writes succeed.
    const bool defaultsOk = WriteOneDefault("ShowContactInfoDlg", record.showContactDialog);
    reg::Key contact;
    if (reg::Key::Create(reg::Root::CurrentUser, kContactInfoKey, contact) != platform::ERROR_SUCCESS) return -1;
    // The details in one write: a failure midway must not leave one person's
    // name beside another's address.
    const bool ok = contact.WriteStrings({{"SaveContactInfo", FlagText(record.saveContact)},
                                          {"ContactFName", record.contactFirstName},
                                          {"ContactLName", record.contactLastName},
                                          {"ContactEmail", record.contactEmail},
                                          {"ContactLocation", record.contactLocation}}) == platform::ERROR_SUCCESS;
    return ok && defaultsOk ? 1 : -1;
}

}  // namespace selvane::mailward
