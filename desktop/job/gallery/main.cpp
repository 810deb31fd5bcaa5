// The job window with sample contacts and a prepared folder, for pictures of
// the window and its dialogs (docs/ui-gallery/selvane-main.script). It starts
// from a fresh /tmp/selvane-job-gallery holding report.doc, letter.txt and an
// old report.doc.qrn, so the question before replacing a container always
// comes at the same step. The address book stays in memory; nothing else is
// written.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/job/encrypt_job_dialog.h"
#include "selvane/ui/ui.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (!selvane::ui::installFromEnvironment(argc, argv)) return 1;
    // The suite's Simple MAPI library, as the program finds it beside itself.
    ::setenv("SELVANE_MAPI_LIBRARY", SELVANE_SUITE_MAPI_LIBRARY, 0);
    const fs::path folder = "/tmp/selvane-job-gallery";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    std::ofstream(folder / "report.doc") << "The quarterly report.\n";
    std::ofstream(folder / "letter.txt") << "Dear Ada,\n";
    std::ofstream(folder / "report.doc.qrn") << "an older container\n";

    selvane::addressbook::AddressBookStore store;
    const char* contacts[][5] = {
        {"Ada", "Lovelace", "ada@example.org", "1a2b3c", "Office"},
        {"Charles", "Babbage", "charles@example.org", "44ff", "Home"},
        {"Grace", "Hopper", "grace@example.org", "9e0", "Lab"},
    };
    for (const auto& c : contacts) {
        selvane::addressbook::ContactRecord record;
        if (selvane::addressbook::makeRecord(record, c[0], c[1], c[2], c[3], c[4])) store.AddContact(record);
    }
    selvane::job::RunEncryptJobWindow(store, "Selvane");
    fs::remove_all(folder, error);
    return 0;
}
