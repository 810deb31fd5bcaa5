/*
 * Tests of loading and storing sender and relay settings in the per-test registry. They cover the
 * defaults when nothing is stored and the remember flag deciding whether sender details are
 * written and read back. They also check that only a stored DWORD 1 turns a flag on, that sender
 * texts are limited to 99 UTF-8 characters, and how relay host and port fall back to defaults or
 * make the relay unusable.
 */
#include <vector>

#include "selvane/send/sender_settings.h"
#include "send_test_support.h"

namespace selvane::send::testing {
namespace {

namespace reg = platform::registry;

using SenderSettingsTest = SendDialogTest;

TEST_F(SenderSettingsTest, NothingStoredMeansOffAndEmptyAndTheLocalRelay) {
    const SenderSettings settings = LoadSenderSettings();
    EXPECT_FALSE(settings.remember);
    EXPECT_FALSE(settings.sendCopy);
    EXPECT_EQ(settings.fromName, "");
    EXPECT_EQ(settings.fromEmail, "");
    const RelaySettings relay = LoadRelaySettings();
    EXPECT_EQ(relay.host, "localhost");
    EXPECT_EQ(relay.port, 25u);
    EXPECT_TRUE(relay.usable());

    // Every level of the key was made on the way.
    reg::Key key;
    EXPECT_EQ(reg::Key::Open(reg::Root::LocalMachine, "Software\\Quorrin\\Licensing", reg::Access::Read, key),
              platform::ERROR_SUCCESS);
}

TEST_F(SenderSettingsTest, RememberedDetailsComeBackAndForgettingWritesOnlyTheFlag) {
    // The braces hold remember, sendCopy, fromName and fromEmail, in that order, as the checks
    // below show.
    StoreSenderSettings({true, true, "Ann Sender", "ann@x.org"});
    EXPECT_EQ(Dword("RememberInformation"), 1u);
    EXPECT_EQ(Dword("SendCopyToEmail"), 1u);
    EXPECT_EQ(String("FromName"), "Ann Sender");
    EXPECT_EQ(String("FromEMail"), "ann@x.org");
    SenderSettings loaded = LoadSenderSettings();
    EXPECT_TRUE(loaded.remember);
    EXPECT_TRUE(loaded.sendCopy);
    EXPECT_EQ(loaded.fromName, "Ann Sender");
    EXPECT_EQ(loaded.fromEmail, "ann@x.org");

    // With remember off, only RememberInformation is rewritten (to 0), and the earlier
    // SendCopyToEmail, FromName and FromEMail stay stored.
    StoreSenderSettings({false, false, "Other", "other@x.org"});
    EXPECT_EQ(Dword("RememberInformation"), 0u);
    EXPECT_EQ(Dword("SendCopyToEmail"), 1u);
    EXPECT_EQ(String("FromName"), "Ann Sender");
    EXPECT_EQ(String("FromEMail"), "ann@x.org");
    // Load then ignores the stored values: sendCopy reads false even though SendCopyToEmail is
    // still 1, and both names read empty.
    loaded = LoadSenderSettings();
    EXPECT_FALSE(loaded.remember);
    EXPECT_FALSE(loaded.sendCopy);
    EXPECT_EQ(loaded.fromName, "");
    EXPECT_EQ(loaded.fromEmail, "");
}

TEST_F(SenderSettingsTest, OnlyTheValueOneTurnsAFlagOn) {
    SetDword("RememberInformation", 2);
    EXPECT_FALSE(LoadSenderSettings().remember);
    // Writing a string under the same name replaces the DWORD, and the text "1" still does not
    // count as on.
    SetString("RememberInformation", "1");
    EXPECT_FALSE(LoadSenderSettings().remember);
    SetDword("RememberInformation", 1);
    // Remember is on here, so sendCopy is read, but the string "TRUE" gives false.
    SetString("SendCopyToEmail", "TRUE");
    SetDword("FromName", 7);  // wrong type: read as empty
    const SenderSettings loaded = LoadSenderSettings();
    EXPECT_TRUE(loaded.remember);
    EXPECT_FALSE(loaded.sendCopy);
    EXPECT_EQ(loaded.fromName, "");
}

TEST_F(SenderSettingsTest, SenderTextsAreKeptToNinetyNineCharacters) {
    std::string longName;
    // 150 two-byte characters make 300 bytes, and cutting to 99 characters keeps the first 198
    // bytes.
    for (int i = 0; i < 150; ++i) longName += "\xc3\xa9";  // "é", two bytes each
    const std::string cut = longName.substr(0, 2 * 99);

    SetDword("RememberInformation", 1);
    SetString("FromName", longName);  // as if edited by hand
    SetString("FromEMail", std::string(120, 'a'));
    SenderSettings loaded = LoadSenderSettings();
    EXPECT_EQ(loaded.fromName, cut);
    EXPECT_EQ(loaded.fromEmail, std::string(99, 'a'));

    // Storing applies the same limit: 100 'b' characters are written as 99.
    StoreSenderSettings({true, false, longName, std::string(100, 'b')});
    EXPECT_EQ(String("FromName"), cut);
    EXPECT_EQ(String("FromEMail"), std::string(99, 'b'));
}

TEST(CutToCharacters, NeverSplitsACharacter) {
    struct Case {
        std::string text;
        int characters;
        std::string expected;
    };
    // For example, "a\xc3\xa9z" cut to 2 characters keeps 'a' and the two-byte é, which is 3
    // bytes.
    const std::vector<Case> cases = {
        {"", 5, ""},
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xc3\xa9z", 2, "a\xc3\xa9"},
        {"\xe2\x82\xac\xe2\x82\xac", 1, "\xe2\x82\xac"},
        {"\xf0\x9f\x99\x82x", 1, "\xf0\x9f\x99\x82"},
        {"\x80\x80x", 2, "\x80\x80"},        // a stray byte is a character of its own
        {"\xc3(\xa9", 2, "\xc3("},             // so is a lead byte without its continuation
    };
    for (const Case& c : cases) EXPECT_EQ(CutToCharacters(c.text, c.characters), c.expected) << c.text;
}

TEST_F(SenderSettingsTest, RelayComesFromItsTwoValues) {
    struct Case {
        std::optional<std::string> host;
        std::optional<std::uint32_t> port;
        bool portAsText;
        std::string expectedHost;
        std::uint32_t expectedPort;
        bool usable;
    };
    // An empty or missing host falls back to localhost. The port is reported exactly as stored,
    // but 0 and 65536 make the relay unusable.
    const std::vector<Case> cases = {
        {"mail.example.org", 2525, false, "mail.example.org", 2525, true},
        {"", 587, false, "localhost", 587, true},
        {std::nullopt, 65535, false, "localhost", 65535, true},
        {"127.0.0.1", 0, false, "127.0.0.1", 0, false},
        {"127.0.0.1", 65536, false, "127.0.0.1", 65536, false},
        {"127.0.0.1", 25, true, "127.0.0.1", 0, false},  // a port that cannot be read sends nowhere
    };
    for (const Case& c : cases) {
        reg::Key key;
        ASSERT_EQ(reg::Key::Create(reg::Root::LocalMachine, kSettingsKeyPath, key), platform::ERROR_SUCCESS);
        // Both values are deleted before each case, because the registry lasts for the whole test
        // and a value from the previous case would otherwise carry over.
        key.DeleteValue(kRelayHostValue);
        key.DeleteValue(kRelayPortValue);
        if (c.host) SetString(kRelayHostValue, *c.host);
        if (c.port && c.portAsText) SetString(kRelayPortValue, std::to_string(*c.port));
        else if (c.port) SetDword(kRelayPortValue, *c.port);
        const RelaySettings relay = LoadRelaySettings();
        EXPECT_EQ(relay.host, c.expectedHost);
        EXPECT_EQ(relay.port, c.expectedPort);
        // host:port is printed to show which case failed.
        EXPECT_EQ(relay.usable(), c.usable) << c.expectedHost << ":" << c.expectedPort;
    }
}

}  // namespace
}  // namespace selvane::send::testing
