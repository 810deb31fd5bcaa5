// Shared by the send dialog's tests: a private registry, the headless user
// interface, and a way to fill the dialog's fields in one go.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "selvane/platform/registry.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/send/send_smtp_dialog.h"
#include "selvane/ui/headless.h"

namespace selvane::send::testing {

using Dlg = CSelvaneSendSMTPEMail;

// What a user types into the dialog; fields left as nothing are not touched.
struct Entry {
    std::optional<std::string> fromName, fromEmail, to, cc, bcc, subject, body;
    std::optional<bool> sendCopy, remember;
};

// Types and clicks so the dialog shows `entry`.
void Fill(ui::DialogDriver& dialog, const Entry& entry);

// A fresh registry and headless user interface for every test.
class SendDialogTest : public ::testing::Test {
protected:
    SendDialogTest();

    // The settings key's value, nothing when missing.
    static std::optional<std::uint32_t> Dword(std::string_view name);
    static std::optional<std::string> String(std::string_view name);
    static void SetDword(std::string_view name, std::uint32_t value);
    static void SetString(std::string_view name, std::string_view value);

    platform::testing::ScratchFolder scratch_;
    platform::testing::ScopedEnv registry_;
    ui::ScopedHeadlessUi ui_;
};

}  // namespace selvane::send::testing
