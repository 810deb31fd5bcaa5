// A private registry, a recording opener and the headless back end for the
// contact-dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "selvane/contacts/stored_contact_info.h"
#include "selvane/platform/registry.h"
#include "selvane/ui/headless.h"
#include "test_support.h"

namespace selvane::testing {

class ContactDialogTest : public ::testing::Test {
protected:
    TempDir temp;
    ScopedEnv registryDir{"SELVANE_REGISTRY_DIR", temp / "registry"};
    ui::ScopedHeadlessUi ui;

    // Writes the given values under the contact key (creating it).
    void storeValues(const std::map<std::string, std::string>& values) {
        platform::registry::Key key;
        ASSERT_EQ(platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                                  contacts::kContactInfoKey, key),
                  platform::ERROR_SUCCESS);
        for (const auto& [name, text] : values) {
            ASSERT_EQ(key.WriteString(name, text), platform::ERROR_SUCCESS);
        }
    }

    // One stored value; nullopt when the key or value is missing.
    std::optional<std::string> storedValue(const std::string& name) {
        platform::registry::Key key;
        if (platform::registry::Key::Open(platform::registry::Root::CurrentUser,
                                          contacts::kContactInfoKey,
                                          platform::registry::Access::Read,
                                          key) != platform::ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::string text;
        if (key.ReadString(name, text) != platform::ERROR_SUCCESS) return std::nullopt;
        return text;
    }

    std::map<std::string, std::optional<std::string>> allStored() {
        std::map<std::string, std::optional<std::string>> values;
        for (const char* name : {"SaveContactInfo", "ContactFName", "ContactLName", "ContactEmail",
                                 "ContactLocation"}) {
            values[name] = storedValue(name);
        }
        return values;
    }
};

}  // namespace selvane::testing
