/*
 * Builds, inside the test process, a person using the mail program with the add-in. The members
 * come up in declaration order, so the home's environment is entered before the host starts, and
 * the add-in library is then loaded into that host. mailsSent reads the recording mail client's
 * call log and keeps only the MAPISendMail calls.
 */
#include "outlook_user.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host_session.h"
#include "selvane/outlook/host/environment.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::e2e {

namespace {

// One installation per process: once loaded, the SDK stays loaded from the
// folder it was first found in.
const std::string& AddinSuiteFolder() {
    // Function-local static, so it is created on first use and shared by every OutlookUser of the
    // test process.
    static platform::testing::ScratchFolder folder;
    return folder.path();
}

}  // namespace

OutlookUser::OutlookUser(const std::string& machineId)
    : home(machineId, AddinSuiteFolder()), environment(home.enter()) {
    // Both libraries go into the shared folder; installSuite skips files already there.
    home.installSuite({"libMailward.so", "libSelvane_API.so"});
    std::filesystem::create_directories(home.path("outlook"));
    EXPECT_TRUE(outlook::host::installOutlook(home.path("outlook"), "11.0.5608.0"));
    EXPECT_TRUE(outlook::host::setEditorPreference("11.0", 0x00020000));  // Outlook's own editor
    std::string error;
    EXPECT_TRUE(outlook.loadExtension(home.suite() + "/libMailward.so", &error)) << error;
}

void OutlookUser::storeDefault(const char* name, const char* value) const {
    mailward::testing::StoreSetting(mailward::testing::kDefaultsKey, name, value);
}

std::vector<platform::testing::RecordedCall> OutlookUser::mailsSent() const {
    std::vector<platform::testing::RecordedCall> mails;
    // Other calls in the record are dropped, so one send shows up as exactly one entry.
    for (auto& call : platform::testing::ReadCallRecords(home.mailRecord())) {
        if (call.name == "MAPISendMail") mails.push_back(std::move(call));
    }
    return mails;
}

}  // namespace selvane::e2e
