/*
 * Unit tests for the web-form helpers: percent-encoding, building a query address, parsing the
 * save flag, and the form addresses taken from a registry setting or the default host.
 */
#include "selvane/contacts/web_form.h"

#include <gtest/gtest.h>

#include "selvane/contacts/stored_contact_info.h"
#include "selvane/platform/registry.h"
#include "test_support.h"

namespace selvane::testing {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEncodesTheRest) {
    // Unreserved characters are kept, and every other byte becomes uppercase %XX. The "ë" is two
    // UTF-8 bytes, so it becomes %C3%AB.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"x&version=1", "x%26version%3D1"},
        {"a+b@c/d?e#f%", "a%2Bb%40c%2Fd%3Fe%23f%25"},
        {"Zoë", "Zo%C3%AB"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const auto& [raw, encoded] : cases) {
        EXPECT_EQ(contacts::PercentEncode(raw), encoded) << raw;
    }
}

TEST(QueryAddress, JoinsKeysInOrder) {
    // Keys come out in call order, and an empty value still yields "b=".
    EXPECT_EQ(contacts::QueryAddress("https://h/p").add("a", "1 2").add("b", "").str(),
              "https://h/p?a=1%202&b=");
}

TEST(ParseSaveFlag, OnlyThreeSpellingsAreTrue) {
    for (const char* yes : {"TRUE", "true", "True"}) EXPECT_TRUE(contacts::ParseSaveFlag(yes)) << yes;
    // Only exact spellings pass, so mixed case such as "tRUE", a trailing blank, "1" and the empty
    // text are all false.
    for (const char* no : {"FALSE", "tRUE", "TRUE ", "1", ""}) {
        EXPECT_FALSE(contacts::ParseSaveFlag(no)) << no;
    }
}

TEST(WebFormServer, DefaultsToThePlaceholderHostAndFollowsTheSetting) {
    TempDir temp;
    // The registry is redirected into the temp folder, so the test starts with no setting and
    // leaves none behind.
    ScopedEnv registry("SELVANE_REGISTRY_DIR", temp / "registry");
    EXPECT_EQ(contacts::ContactFormAddress(),
              "https://www.selvane.example/Emails/TobrinEmail/Registration.aspx");
    EXPECT_EQ(contacts::InvitationFormAddress(),
              "https://www.selvane.example/ASP/TobrinSendInfoEmail.aspx");

    platform::registry::Key key;
    ASSERT_EQ(platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                              contacts::kWebFormKey, key),
              platform::ERROR_SUCCESS);
    // The base ends with a slash, yet the expected address has a single slash before the path.
    ASSERT_EQ(key.WriteString(contacts::kWebFormBaseValue, "https://mirror.test:8443/"),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(contacts::ContactFormAddress(),
              "https://mirror.test:8443/Emails/TobrinEmail/Registration.aspx");
}

}  // namespace
}  // namespace selvane::testing
