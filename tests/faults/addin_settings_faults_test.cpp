// The add-in's settings records in the registry (default options, the user's
// contact details) when the disk fills at any point of a save: the record is
// stored whole or left as it was, and the caller hears of the failure.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "fake_outlook.h"
#include "fault_support.h"
#include "options/options_record.h"
#include "options/options_store.h"
#include "selvane/platform/registry.h"

namespace selvane::faults {
namespace {

using mailward::OptionsRecord;

// Gathers the fields that count as the default options into one tuple, so that two records compare
// with a single == field by field.
auto Defaults(const OptionsRecord& r) {
    return std::tuple(r.encrypt, r.decrypt, r.boundToComputers, r.body, r.addPassword, r.days);
}
// Gathers the contact fields the same way, so that the contact-details saver is judged only on
// these.
auto Contact(const OptionsRecord& r) {
    return std::tuple(r.saveContact, r.contactFirstName, r.contactLastName, r.contactEmail, r.contactLocation);
}

// The stored state before each save: every compared field differs from NewRecord except
// saveContact, which is 1 in both, so a stored record can match at most one of the two.
OptionsRecord OldRecord() {
    OptionsRecord r;
    r.encrypt = 0, r.decrypt = 0, r.boundToComputers = 0, r.attachments = 0, r.body = 0, r.addPassword = 0;
    r.days = "-1";
    r.saveContact = 1, r.contactFirstName = "Ada", r.contactLastName = "Lovelace";
    r.contactEmail = "ada@example.org", r.contactLocation = "Home";
    return r;
}
OptionsRecord NewRecord() {
    OptionsRecord r;
    r.encrypt = 1, r.decrypt = 1, r.boundToComputers = 1, r.attachments = 1, r.body = 1, r.addPassword = 1;
    r.days = "30";
    r.saveContact = 1, r.contactFirstName = "Grace", r.contactLastName = "Hopper";
    r.contactEmail = "grace@example.org", r.contactLocation = "Office";
    return r;
}

// Pairs a save entry point, which returns 1 on success as the assertions expect, with the
// comparison that says which fields belong to that save.
struct Saver {
    const char* name;
    int (*write)(const OptionsRecord&);
    bool (*sameAs)(const OptionsRecord&, const OptionsRecord&);
};

const Saver kSavers[] = {
    {"default options", mailward::WriteDefaults,
     [](const OptionsRecord& a, const OptionsRecord& b) { return Defaults(a) == Defaults(b); }},
    {"contact details", mailward::WriteContactSettings,
     [](const OptionsRecord& a, const OptionsRecord& b) { return Contact(a) == Contact(b); }},
};

// For each saver, the full disk lets `skip` creates in the registry folder through before
// refusing, so every round fails the save at a later step.
TEST(AddinSettingsFaults, DefaultsAndContactDetailsAreSavedWholeOrNotAtAll) {
    const Fault fullDisk{"FullDiskAtCreate", "create", "ENOSPC"};
    for (const Saver& saver : kSavers) {
        for (long skip = 0; skip < 6; ++skip) {
            // A fresh environment each round, so the old record is stored without any fault before
            // the new one is tried.
            mailward::testing::OutlookEnvironment env;
            ASSERT_EQ(saver.write(OldRecord()), 1) << saver.name;
            int written = 0;
            {
                ArmedFault fault(fullDisk, platform::registry::RegistryFolder(), skip);
                written = saver.write(NewRecord());
                // Only the first round must strike; a save that needs fewer creates than `skip`
                // finishes before the fault and should then store the new record whole.
                if (skip == 0) {
                    EXPECT_GT(fault.fired(), 0) << saver.name;
                }
            }
            // Both records are read into one struct; sameAs looks only at the fields of the saver
            // under test.
            OptionsRecord stored;
            mailward::ReadDefaults(stored);
            mailward::ReadContactSettings(stored);
            const bool isNew = saver.sameAs(stored, NewRecord());
            EXPECT_TRUE(isNew || saver.sameAs(stored, OldRecord())) << saver.name << " mixed, fault after " << skip;
            // What the caller was told matches what is stored.
            EXPECT_EQ(written == 1, isNew) << saver.name << ", fault after " << skip;
        }
    }
}

}  // namespace
}  // namespace selvane::faults
