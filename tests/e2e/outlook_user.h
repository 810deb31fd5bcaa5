// Someone using the mail program with the add-in: the Outlook stand-in in
// this process, the built libMailward.so and libSelvane_API.so installed side
// by side, the headless user interface, and the person's own home.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "selvane/outlook/host/host.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/ui/headless.h"
#include "user_home.h"

namespace selvane::e2e {

class OutlookUser {
public:
    explicit OutlookUser(const std::string& machineId);

    // A text value under the add-in's defaults key.
    void storeDefault(const char* name, const char* value) const;
    // The mails the add-in handed to the mail client.
    std::vector<platform::testing::RecordedCall> mailsSent() const;

    // In this order: the person's settings are in place before the mail
    // program starts and stay until it has ended.
    UserHome home;
    std::shared_ptr<void> environment;
    ui::ScopedHeadlessUi ui;
    outlook::host::OutlookHost outlook;
};

}  // namespace selvane::e2e
