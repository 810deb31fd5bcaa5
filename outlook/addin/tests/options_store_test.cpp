// Saved defaults and contact details in the registry, and the message options
// derived from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_outlook.h"
#include "options/options_record.h"
#include "options/options_store.h"
#include "selvane/platform/registry.h"

namespace selvane::mailward {
namespace {

namespace reg = platform::registry;

// Fixture whose helpers read and write the registry under HKEY_CURRENT_USER directly, not through
// the store. Tests can thus check, plant and remove exactly what ReadDefaults and WriteDefaults
// see. `env` points the registry at this test's own scratch folder.
class OptionsStore : public ::testing::Test {
protected:
    // Returns "<no key>" when the key cannot be opened and "<missing>" when the value cannot be
    // read. Expectations can then tell an absent key, an absent value and a stored empty string
    // apart.
    std::string stored(std::string_view key, std::string_view name) {
        reg::Key k;
        if (reg::Key::Open(reg::Root::CurrentUser, key, reg::Access::Read, k) != platform::ERROR_SUCCESS) {
            return "<no key>";
        }
        std::string text;
        if (k.ReadString(name, text) != platform::ERROR_SUCCESS) return "<missing>";
        return text;
    }
    // ASSERT_EQ inside a void helper returns only from the helper, not from the calling test; the
    // fatal failure is still recorded.
    void store(std::string_view key, std::string_view name, std::string_view value) {
        reg::Key k;
        ASSERT_EQ(reg::Key::Create(reg::Root::CurrentUser, key, k), platform::ERROR_SUCCESS);
        ASSERT_EQ(k.WriteString(name, value), platform::ERROR_SUCCESS);
    }
    // Opening with ReadWrite access is what lets DeleteValue work; the helper asserts that the key
    // and the value both exist.
    void erase(std::string_view key, std::string_view name) {
        reg::Key k;
        ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, key, reg::Access::ReadWrite, k), platform::ERROR_SUCCESS);
        ASSERT_EQ(k.DeleteValue(name), platform::ERROR_SUCCESS);
    }

    testing::OutlookEnvironment env;
};

// Each switch set here is the opposite of the built-in value MissingKeyStoresTheBuiltInValues
// expects, and days differs from "-1". A test can thus tell a value read back from one reset to
// its default.
OptionsRecord NonDefaultRecord() {
    OptionsRecord record;
    record.encrypt = 1;
    record.decrypt = 0;
    record.boundToComputers = 0;
    record.addPassword = 1;
    record.body = 0;
    record.showContactDialog = 0;
    record.days = "30";
    return record;
}

// The record starts non-default, so each expectation proves that ReadDefaults overwrote it. With
// no Defaults key, it reports kDefaultsWrittenFresh and stores the eleven values listed.
TEST_F(OptionsStore, MissingKeyStoresTheBuiltInValues) {
    OptionsRecord record = NonDefaultRecord();
    EXPECT_EQ(ReadDefaults(record), kDefaultsWrittenFresh);
    EXPECT_EQ(record.encrypt, 0);
    EXPECT_EQ(record.decrypt, 1);
    EXPECT_EQ(record.boundToComputers, 1);
    EXPECT_EQ(record.addPassword, 0);
    EXPECT_EQ(record.body, 1);
    EXPECT_EQ(record.days, "-1");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"DefaultEncrypt", "FALSE"}, {"DefaultDecrypt", "TRUE"},   {"BindToComputer", "TRUE"},
        {"EncAttachment", "TRUE"},   {"EncBody", "TRUE"},          {"ShowContactInfoDlg", "TRUE"},
        {"DisplayPwd", "FALSE"},     {"ShowReplyWarning", "TRUE"}, {"ShowWordWarning", "TRUE"},
        {"ShowEncryptWarning", "TRUE"}, {"EncDays", "-1"},
    };
    // Streaming `name` into the expectation names the failing value in the message.
    for (const auto& [name, value] : expected) EXPECT_EQ(stored(kDefaultsKey, name), value) << name;
    // A second read finds them.
    EXPECT_EQ(ReadDefaults(record), kDefaultsRead);
}

// WriteDefaults answers 1 on success. `read` starts with optionsSet and accepted at 1 to show that
// ReadDefaults clears both.
TEST_F(OptionsStore, WrittenDefaultsReadBackExceptAttachments) {
    OptionsRecord written = NonDefaultRecord();
    written.attachments = 0;
    ASSERT_EQ(WriteDefaults(written), 1);
    EXPECT_EQ(stored(kDefaultsKey, "EncAttachment"), "FALSE");
    EXPECT_EQ(stored(kDefaultsKey, "EncDays"), "30");
    OptionsRecord read;
    read.optionsSet = 1;
    read.accepted = 1;
    ASSERT_EQ(ReadDefaults(read), kDefaultsRead);
    EXPECT_EQ(read.encrypt, 1);
    EXPECT_EQ(read.decrypt, 0);
    EXPECT_EQ(read.boundToComputers, 0);
    EXPECT_EQ(read.addPassword, 1);
    EXPECT_EQ(read.body, 0);
    EXPECT_EQ(read.showContactDialog, 0);
    EXPECT_EQ(read.days, "30");
    // The stored EncAttachment "FALSE" is not consulted.
    EXPECT_EQ(read.attachments, 1);
    EXPECT_EQ(read.optionsSet, 0);
    EXPECT_EQ(read.accepted, 0);
}

// Removing DefaultEncrypt alone makes ReadDefaults treat the whole key as new. It reports
// kDefaultsWrittenFresh and rewrites the other values too: DefaultDecrypt goes from FALSE back to
// TRUE and EncDays from "30" to "-1".
TEST_F(OptionsStore, DeletingDefaultEncryptResetsEveryStoredDefault) {
    ASSERT_EQ(WriteDefaults(NonDefaultRecord()), 1);
    erase(kDefaultsKey, "DefaultEncrypt");
    OptionsRecord record;
    EXPECT_EQ(ReadDefaults(record), kDefaultsWrittenFresh);
    EXPECT_EQ(stored(kDefaultsKey, "DefaultDecrypt"), "TRUE");
    EXPECT_EQ(stored(kDefaultsKey, "BindToComputer"), "TRUE");
    EXPECT_EQ(stored(kDefaultsKey, "EncDays"), "-1");
    EXPECT_EQ(record.days, "-1");
}

// Only "TRUE", "true" and "True" switch encrypt on. Surrounding spaces, other mixed case such as
// "tRUE", "1", "yes" and "" give 0. Because DefaultEncrypt is present on each pass, every read
// answers kDefaultsRead.
TEST_F(OptionsStore, OnlyExactSpellingsOfTrueAreOn) {
    const std::vector<std::pair<std::string, int>> cases{
        {"TRUE", 1}, {"true", 1}, {"True", 1}, {"true ", 0}, {" TRUE", 0},
        {"tRUE", 0}, {"1", 0},    {"yes", 0},  {"", 0},
    };
    for (const auto& [text, expected] : cases) {
        store(kDefaultsKey, "DefaultEncrypt", text);
        OptionsRecord record;
        ASSERT_EQ(ReadDefaults(record), kDefaultsRead);
        EXPECT_EQ(record.encrypt, expected) << '"' << text << '"';
    }
}

// With only DefaultEncrypt stored, the key counts as present while every other value is missing.
// Each missing value takes its built-in default over the record's starting value; days, for
// example, goes from "7" to "-1".
TEST_F(OptionsStore, MissingValuesTakeTheirOwnDefaults) {
    store(kDefaultsKey, "DefaultEncrypt", "TRUE");
    OptionsRecord record;
    record.decrypt = 0;
    record.boundToComputers = 0;
    record.addPassword = 1;
    record.showWordWarning = 0;
    record.days = "7";
    ASSERT_EQ(ReadDefaults(record), kDefaultsRead);
    EXPECT_EQ(record.encrypt, 1);
    EXPECT_EQ(record.decrypt, 1);
    EXPECT_EQ(record.boundToComputers, 1);
    EXPECT_EQ(record.addPassword, 0);
    EXPECT_EQ(record.showWordWarning, 1);
    EXPECT_EQ(record.days, "-1");
    // Nothing was written back: the key is still incomplete.
    EXPECT_EQ(stored(kDefaultsKey, "EncDays"), "<missing>");
}

// EncDays text is taken as stored up to 255 characters, and 256 characters fall back to "-1". The
// same record is read each time, so the last read shows the fallback replacing an earlier long
// value.
TEST_F(OptionsStore, DaysTextIsKeptAsStoredUnlessTooLong) {
    store(kDefaultsKey, "DefaultEncrypt", "FALSE");
    store(kDefaultsKey, "EncDays", "8");
    OptionsRecord record;
    ASSERT_EQ(ReadDefaults(record), kDefaultsRead);
    EXPECT_EQ(record.days, "8");
    store(kDefaultsKey, "EncDays", std::string(255, '7'));
    ASSERT_EQ(ReadDefaults(record), kDefaultsRead);
    EXPECT_EQ(record.days, std::string(255, '7'));
    store(kDefaultsKey, "EncDays", std::string(256, '7'));
    ASSERT_EQ(ReadDefaults(record), kDefaultsRead);
    EXPECT_EQ(record.days, "-1");
}

// After WriteShowWordWarning(0) and WriteShowEncryptWarning(0), a WriteDefaults with both switches
// at 0 leaves the stored FALSE. With showWordWarning at 1 it stores TRUE, while ShowEncryptWarning
// stays FALSE.
TEST_F(OptionsStore, WarningSwitchesAreOnlyEverSwitchedBackOn) {
    ASSERT_EQ(WriteDefaults(OptionsRecord{}), 1);
    WriteShowWordWarning(0);
    WriteShowEncryptWarning(0);
    EXPECT_EQ(stored(kDefaultsKey, "ShowWordWarning"), "FALSE");
    OptionsRecord record;
    record.showWordWarning = 0;
    record.showEncryptWarning = 0;
    ASSERT_EQ(WriteDefaults(record), 1);
    EXPECT_EQ(stored(kDefaultsKey, "ShowWordWarning"), "FALSE");
    EXPECT_EQ(stored(kDefaultsKey, "ShowEncryptWarning"), "FALSE");
    record.showWordWarning = 1;
    ASSERT_EQ(WriteDefaults(record), 1);
    EXPECT_EQ(stored(kDefaultsKey, "ShowWordWarning"), "TRUE");
    EXPECT_EQ(stored(kDefaultsKey, "ShowEncryptWarning"), "FALSE");
}

TEST_F(OptionsStore, UnwritableRegistryIsReported) {
    // /proc/version is a file, so no registry key can be created below it. Both writes answer -1,
    // yet ReadDefaults reports kDefaultsWriteFailed and still fills in days as "-1".
    platform::testing::ScopedEnv blocked("SELVANE_REGISTRY_DIR", "/proc/version/registry");
    OptionsRecord record;
    EXPECT_EQ(WriteDefaults(record), -1);
    EXPECT_EQ(ReadDefaults(record), kDefaultsWriteFailed);
    EXPECT_EQ(record.days, "-1");
    EXPECT_EQ(WriteContactSettings(record), -1);
}

// With no ContactInfo key, the read clears saveContact, sets showContactDialog to 1, and creates
// the key with SaveContactInfo "FALSE" and empty texts.
TEST_F(OptionsStore, MissingContactKeyIsCreatedUnsaved) {
    OptionsRecord record;
    record.saveContact = 1;
    ReadContactSettings(record);
    EXPECT_EQ(record.saveContact, 0);
    EXPECT_EQ(record.showContactDialog, 1);
    EXPECT_EQ(stored(kContactInfoKey, "SaveContactInfo"), "FALSE");
    EXPECT_EQ(stored(kContactInfoKey, "ContactFName"), "");
}

TEST_F(OptionsStore, ContactSettingsReadBack) {
    OptionsRecord written;
    written.saveContact = 1;
    written.showContactDialog = 0;
    written.contactFirstName = "Ada";
    written.contactLastName = "Lovelace";
    written.contactEmail = "ada@example.org";
    written.contactLocation = "Study";
    // The contact dialog switch is stored in the Defaults key as ShowContactInfoDlg, not under
    // ContactInfo.
    ASSERT_EQ(WriteContactSettings(written), 1);
    EXPECT_EQ(stored(kDefaultsKey, "ShowContactInfoDlg"), "FALSE");

    OptionsRecord read;
    ReadContactSettings(read);
    EXPECT_EQ(read.saveContact, 1);
    EXPECT_EQ(read.showContactDialog, 0);
    EXPECT_EQ(read.contactFirstName, "Ada");
    EXPECT_EQ(read.contactLastName, "Lovelace");
    EXPECT_EQ(read.contactEmail, "ada@example.org");
    EXPECT_EQ(read.contactLocation, "Study");

    // Missing texts leave the record's as they are; a missing flag is "not saved".
    erase(kContactInfoKey, "ContactLocation");
    erase(kContactInfoKey, "SaveContactInfo");
    OptionsRecord partial;
    partial.contactLocation = "Home";
    partial.saveContact = 1;
    // `partial` starts with "Home" and 1, so the expectations below show one value kept and the
    // other reset.
    ReadContactSettings(partial);
    EXPECT_EQ(partial.contactLocation, "Home");
    EXPECT_EQ(partial.saveContact, 0);
}

// One table row: the defaults, the message record before derivation, and the four message fields
// expected after it.
struct DeriveCase {
    const char* name;
    OptionsRecord defaults;
    OptionsRecord messageBefore;
    int encrypt, bound, addPassword, body;
};

// A capture-less lambda converts to this function pointer, so each table row can differ from
// OptionsRecord{} in a single field.
OptionsRecord With(void (*change)(OptionsRecord&)) {
    OptionsRecord record;
    change(record);
    return record;
}

// In these rows, the message encrypts when either the defaults or the message has encrypt on. An
// unbound default forces addPassword to 1, and a password from either side is kept. The body
// follows the default body, but default attachments at 0 clears it as well. Message attachments
// ends at 1 in every row.
TEST(DeriveMessageOptions, FollowsTheDefaults) {
    const std::vector<DeriveCase> cases{
        {"built-in", OptionsRecord{}, OptionsRecord{}, 0, 1, 0, 1},
        {"default encrypt switches on", With([](OptionsRecord& r) { r.encrypt = 1; }), OptionsRecord{}, 1, 1, 0, 1},
        {"default off leaves a switched-on message on", OptionsRecord{},
         With([](OptionsRecord& r) { r.encrypt = 1; }), 1, 1, 0, 1},
        {"not bound asks for a password", With([](OptionsRecord& r) { r.boundToComputers = 0; }), OptionsRecord{}, 0,
         0, 1, 1},
        {"bound with password", With([](OptionsRecord& r) { r.addPassword = 1; }), OptionsRecord{}, 0, 1, 1, 1},
        {"bound keeps a message password", OptionsRecord{}, With([](OptionsRecord& r) { r.addPassword = 1; }), 0, 1,
         1, 1},
        {"attachments only", With([](OptionsRecord& r) { r.body = 0; }), OptionsRecord{}, 0, 1, 0, 0},
        {"attachments off also drops the body", With([](OptionsRecord& r) { r.attachments = 0; }), OptionsRecord{},
         0, 1, 0, 0},
    };
    for (const DeriveCase& c : cases) {
        OptionsRecord message = c.messageBefore;
        DeriveMessageOptions(message, c.defaults);
        EXPECT_EQ(message.encrypt, c.encrypt) << c.name;
        EXPECT_EQ(message.boundToComputers, c.bound) << c.name;
        EXPECT_EQ(message.addPassword, c.addPassword) << c.name;
        EXPECT_EQ(message.body, c.body) << c.name;
        EXPECT_EQ(message.attachments, 1) << c.name;
    }
}

// On a fresh message, days, decrypt, showContactDialog and showEncryptWarning are copied from the
// defaults. Once optionsSet is 1, the message is left as it is: days stays "7" and encrypt stays
// 0, even though the defaults now have encrypt at 1.
TEST(DeriveMessageOptions, CopiesDaysAndSwitchesButNotOnceOptionsAreSet) {
    OptionsRecord defaults;
    defaults.days = "90";
    defaults.decrypt = 0;
    defaults.showContactDialog = 0;
    defaults.showEncryptWarning = 0;
    OptionsRecord message;
    DeriveMessageOptions(message, defaults);
    EXPECT_EQ(message.days, "90");
    EXPECT_EQ(message.decrypt, 0);
    EXPECT_EQ(message.showContactDialog, 0);
    EXPECT_EQ(message.showEncryptWarning, 0);

    OptionsRecord confirmed;
    confirmed.optionsSet = 1;
    confirmed.days = "7";
    defaults.encrypt = 1;
    DeriveMessageOptions(confirmed, defaults);
    EXPECT_EQ(confirmed.days, "7");
    EXPECT_EQ(confirmed.encrypt, 0);
}

}  // namespace
}  // namespace selvane::mailward
