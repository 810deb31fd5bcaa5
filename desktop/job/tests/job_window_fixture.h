// A job window over a scratch folder and an address book in memory, driven
// through the headless back end. Tests queue what the user does, in order,
// then run the window; the Simple MAPI library is the recording double.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/engine/engine.h"
#include "selvane/job/encrypt_job_dialog.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::job::testing {

using Driver = ui::DialogDriver;
using Id = CEncryptJobDialog::ControlId;
namespace pt = platform::testing;

struct SmtpCall {
    std::string to;
    std::string attachments;
};

class JobWindowTest : public ::testing::Test {
protected:
    pt::ScratchFolder scratch;
    ui::ScopedHeadlessUi ui;
    addressbook::AddressBookStore store;
    std::string mapiRecord = scratch.File("mapi.record");
    pt::ScopedEnv mapiLibrary{"SELVANE_MAPI_LIBRARY", std::string(SELVANE_MAPI_RECORDING_LIBRARY)};
    pt::ScopedEnv mapiRecordEnv{"SELVANE_MAPI_RECORD", mapiRecord};
    std::vector<SmtpCall> smtpCalls;
    std::int64_t clockNow = 1'000'000;
    std::int64_t clockReads = 0;

    // A file under the scratch folder (folders made as needed); returns its path.
    std::string makeFile(const std::string& relative, const std::string& content = "plain text") {
        const std::string path = scratch.path() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string folder(const std::string& relative) {
        const std::string path = scratch.path() + "/" + relative;
        std::filesystem::create_directories(path);
        return path + "/";
    }

    void addContact(const std::string& first, const std::string& last, const std::string& email,
                    const std::string& id, const std::string& location = "Office") {
        addressbook::ContactRecord record;
        ASSERT_TRUE(addressbook::makeRecord(record, first, last, email, id, location));
        store.AddContact(record);
    }

    // A clock that moves one second each time it is read, so the pause at the
    // end of a run takes no real time.
    JobWindowServices services() {
        JobWindowServices s;
        s.clock = [this] {
            ++clockReads;
            return clockNow++;
        };
        s.smtpDialog = [this](const std::string& to, const std::string& attachments, ui::Window*) {
            smtpCalls.push_back({to, attachments});
            return ui::kIdCancel;
        };
        return s;
    }

    // Runs the window with everything queued on ui so far; every queued step
    // must have been used.
    void runWindow() {
        RunEncryptJobWindow(store, "Selvane", services());
        EXPECT_EQ(ui->pending(), 0u) << "queued user actions left unused";
    }

    std::vector<pt::RecordedCall> mapiCalls() const { return pt::ReadCallRecords(mapiRecord); }

    // The document inside a container, opened as the computer `id` with a password.
    static std::optional<std::string> open(const std::string& container, const std::string& id,
                                           const std::string& password = "") {
        const std::string out = container + ".opened";
        engine::DecryptOptions options;
        options.hostIdText = id;
        options.password = password;
        const int code = engine::decryptFile(container, out, options);
        if (code != engine::kOk) return std::nullopt;
        std::ifstream in(out, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(out);
        return content;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    static std::vector<std::string> inputsOf(Driver& d) {
        std::vector<std::string> items;
        for (int i = 0; i < d.window().itemCount(Id::kInputs); ++i) items.push_back(d.window().itemText(Id::kInputs, i));
        return items;
    }
    static std::vector<std::string> firstNames(Driver& d, int list) {
        std::vector<std::string> names;
        for (int r = 0; r < d.window().rowCount(list); ++r) names.push_back(d.window().cellText(list, r, 0));
        return names;
    }
    static void moveAllToRecipients(Driver& d) {
        std::vector<int> rows;
        for (int r = 0; r < d.window().rowCount(Id::kContacts); ++r) rows.push_back(r);
        d.selectRows(Id::kContacts, rows);
        d.click(Id::kToRecipients);
    }
    static void setPassword(Driver& d, const std::string& password, const std::string& confirmation) {
        if (!d.window().isChecked(Id::kUsePassword)) d.click(Id::kUsePassword);
        d.type(Id::kPassword, password);
        d.type(Id::kConfirm, confirmation);
    }
};

}  // namespace selvane::job::testing
