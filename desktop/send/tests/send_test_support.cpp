/*
 * Test helpers for the send dialog. Fill drives a dialog through its driver until it shows an
 * Entry. SendDialogTest gives each test a scratch folder, an environment variable that points the
 * registry at a file inside that folder, and a headless user interface. The static value helpers
 * create or open the settings key under the local machine root on every call, so they work whether
 * or not the code under test has already made it.
 */
#include "send_test_support.h"

#include "selvane/send/sender_settings.h"

namespace selvane::send::testing {

namespace reg = platform::registry;

void Fill(ui::DialogDriver& dialog, const Entry& entry) {
    auto type = [&](int id, const std::optional<std::string>& text) {
        if (text) dialog.type(id, *text);
    };
    auto check = [&](int id, std::optional<bool> on) {
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one; nullopt leaves it as it is.
        if (on && dialog.window().isChecked(id) != *on) dialog.click(id);
    };
    type(Dlg::kFromName, entry.fromName);
    type(Dlg::kFromEmail, entry.fromEmail);
    type(Dlg::kTo, entry.to);
    type(Dlg::kCc, entry.cc);
    type(Dlg::kBcc, entry.bcc);
    type(Dlg::kSubject, entry.subject);
    type(Dlg::kMessage, entry.body);
    check(Dlg::kSendCopy, entry.sendCopy);
    check(Dlg::kRemember, entry.remember);
}

// scratch_ is declared before registry_, so it is already built when File is called here.
SendDialogTest::SendDialogTest() : registry_("SELVANE_REGISTRY_DIR", scratch_.File("registry")) {}

namespace {

reg::Key SettingsKey() {
    reg::Key key;
    // EXPECT_EQ is used because a fatal assertion cannot appear in a function that returns a
    // value; a failure is recorded and the key is still returned.
    EXPECT_EQ(reg::Key::Create(reg::Root::LocalMachine, kSettingsKeyPath, key), platform::ERROR_SUCCESS);
    return key;
}

}  // namespace

std::optional<std::uint32_t> SendDialogTest::Dword(std::string_view name) {
    std::uint32_t value = 0;
    if (SettingsKey().ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
}

std::optional<std::string> SendDialogTest::String(std::string_view name) {
    std::string value;
    if (SettingsKey().ReadString(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
}

void SendDialogTest::SetDword(std::string_view name, std::uint32_t value) {
    // A failing ASSERT_EQ returns only from this helper, and the calling test goes on.
    ASSERT_EQ(SettingsKey().WriteDword(name, value), platform::ERROR_SUCCESS);
}

void SendDialogTest::SetString(std::string_view name, std::string_view value) {
    ASSERT_EQ(SettingsKey().WriteString(name, value), platform::ERROR_SUCCESS);
}

}  // namespace selvane::send::testing
