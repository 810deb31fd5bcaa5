/*
 * Runs the companion program. With no documents it only shows the contact-information dialog.
 * Otherwise it opens each document in turn: it checks that the file is readable, claims a copy
 * name in the temporary folder, and decrypts into it through a private work folder, asking for
 * passwords as needed. It then opens the copy in the default viewer and waits for that viewer to
 * exit. The run stops at the first failure; Run then reports expiry or offers the contact dialog,
 * and always deletes every copy recorded in copies_.
 */
#include "selvane/companion/tobrin_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>
#include <utility>

#include "selvane/companion/copy_name.h"
#include "selvane/companion/decrypted_copy.h"
#include "selvane/companion/password_dialog.h"
#include "selvane/companion/viewer.h"
#include "selvane/contacts/contact_info_dialog.h"
#include "selvane/contacts/web_form.h"
#include "selvane/engine/wipe_text.h"
#include "selvane/platform/temp_files.h"
#include "selvane/ui/ui.h"

namespace selvane::companion {

namespace {

constexpr char kNotEncrypted[] = "Doesn't appear to be an Selvane encrypted file.";
constexpr char kIncorrectPassword[] = "Incorrect password.  Please try again.";
constexpr char kExpired[] = "The time frame in which this email/file can be accessed has expired.";
constexpr char kNeedAuthorization[] =
    "You need to obtain authorization first in order to view this file. \n\n"
    "*  Click 'OK' to send your Contact Information to the sender of the document.\n";

// Every message box uses kCaption as its title.
int Show(std::string_view text, ui::Buttons buttons, ui::Icon icon) {
    return ui::current().messageBox(text, kCaption, buttons, icon);
}

// Accepts only an existing regular file the process may read, so a folder or a missing path fails
// here.
bool IsReadableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

int cannotMakeCopy(const std::string& document, const std::string& folder) {
    Show("A temporary copy of \"" + document + "\" couldn't be made in " + folder + ".",
         ui::Buttons::Ok, ui::Icon::Error);
    return kCannotOpen;
}

}  // namespace

CTobrinApp::CTobrinApp(std::vector<std::string> documents, CompanionSettings settings)
    : documents_(std::move(documents)), settings_(std::move(settings)) {}

std::vector<std::string> CTobrinApp::ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> documents;
    for (int i = 1; i < argc; ++i) documents.emplace_back(argv[i]);
    return documents;
}

// Without documents only the contact dialog runs and the result is 0. Expiry gets its own warning.
// Any other positive code, except a cancelled password prompt, offers to send contact information.
int CTobrinApp::Run() {
    if (documents_.empty()) {
        showContactDialog();
        return 0;
    }
    const int result = OpenAllDocuments();
    if (result == engine::kExpired) {
        Show(kExpired, ui::Buttons::Ok, ui::Icon::Warning);
    } else if (result > 0 && result != engine::kPasswordRequired) {
        if (Show(kNeedAuthorization, ui::Buttons::OkCancel, ui::Icon::Error) == ui::kAnswerOk) {
            showContactDialog();
        }
    }
    // Copies already opened hold plaintext: remove them however the run ended.
    DeleteCopies();
    return result;
}

int CTobrinApp::OpenAllDocuments() {
    // One empty slot per document. A slot is filled only after that document's viewer has closed,
    // and DeleteCopies skips empty slots.
    copies_.assign(documents_.size(), std::string());
    for (std::size_t i = 0; i < documents_.size(); ++i) {
        const int result = OpenDocument(static_cast<int>(i));
        // The first failure ends the loop, so later documents are never opened.
        if (result != 0) return result;
    }
    return 0;
}

int CTobrinApp::OpenDocument(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= documents_.size()) return kInvalidIndex;
    // Keeps copies_ indexable when OpenDocument is called without OpenAllDocuments.
    if (copies_.size() < documents_.size()) copies_.resize(documents_.size());
    const std::string& document = documents_[static_cast<std::size_t>(index)];

    if (!IsReadableFile(document)) {
        Show("The file \"" + document + "\" couldn't be opened.", ui::Buttons::Ok, ui::Icon::Error);
        return kCannotOpen;
    }

    std::vector<std::string> ids;
    const int listed = engine::listComputerIds(document, ids);
    // The notice is shown, but the document is still tried. Decryption then fails, and Run follows
    // with the authorization offer, as the tests expect. kForeignEntry is accepted like kOk.
    if (listed != engine::kOk && listed != engine::kForeignEntry) {
        Show(kNotEncrypted, ui::Buttons::Ok, ui::Icon::Information);
    }

    engine::ContainerInfo header;
    // The result of inspect is not checked; only the recorded original extension is used, to name
    // the copy.
    engine::inspect(document, header);

    const std::string folder = platform::TemporaryFolder();
    auto claimed = ClaimCopyPath(folder, document, header.originalExtension);
    if (!claimed) return cannotMakeCopy(document, folder);
    // Only the descriptor is closed. The claimed file stays in place, holding the name, until the
    // decrypted file is renamed over it or it is unlinked.
    claimed->fd.Reset();
    int result = engine::kOk;
    {
        // The work folder sits in the same folder as the copy, which keeps the final rename within
        // one file system. Its scope ends before the viewer starts, removing any leftovers.
        PrivateFolder work(folder);
        if (!work.valid()) {
            ::unlink(claimed->path.c_str());
            return cannotMakeCopy(document, folder);
        }
        result = decryptWithPasswords(document, claimed->path, work.path());
    }
    if (result != engine::kOk) {
        ::unlink(claimed->path.c_str());
        // A full or failing disk is not a refusal: say so instead of offering
        // to ask the sender for authorization.
        if (result == engine::kIoError) return cannotMakeCopy(document, folder);
        return result;
    }

    waitUntilModificationTimeIsPast(claimed->path);
    OpenInViewerAndWait(claimed->path, settings_.viewerSettle);
    // The path is recorded only after the viewer has exited; DeleteCopies then removes it.
    copies_[static_cast<std::size_t>(index)] = claimed->path;
    return 0;
}

int CTobrinApp::decryptWithPasswords(const std::string& document, const std::string& copy,
                                     const std::string& workFolder) {
    // Starts from the configured identity with its password wiped, so the first attempt is made
    // without one. The dialog appears only when the engine asks for a password or rejects one.
    engine::DecryptOptions options = settings_.identity;
    engine::wipeText(options.password);
    int result = DecryptIntoCopy(document, copy, workFolder, options);
    while (result == engine::kWrongPassword || result == engine::kPasswordRequired) {
        CPasswordDialog prompt;
        // Cancelling ends the loop with kPasswordRequired, which Run passes on without any
        // message.
        if (ui::current().runModal(prompt) != ui::kIdOk) {
            result = engine::kPasswordRequired;
            break;
        }
        options.password = prompt.password();
        result = DecryptIntoCopy(document, copy, workFolder, options);
        // The password is wiped after each attempt, so it lives only for one decryption.
        engine::wipeText(options.password);
        if (result == engine::kWrongPassword) {
            Show(kIncorrectPassword, ui::Buttons::Ok, ui::Icon::Error);
        }
    }
    return result;
}

void CTobrinApp::waitUntilModificationTimeIsPast(const std::string& path) const {
    // Viewers that compare times see the copy as already saved, not as
    // changed in the very second they open it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    // Waits until the clock has moved past the copy's modification second, in 50 ms steps. For
    // example, a copy stamped 100.7 s waits until time() returns 101.
    while (std::time(nullptr) <= st.st_mtim.tv_sec) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void CTobrinApp::DeleteCopies() {
    for (std::string& copy : copies_) {
        if (copy.empty()) continue;
        // Sleeps before each attempt and retries with no limit until unlink succeeds or the file
        // is already gone. A copy that stays in place therefore delays the end of the run.
        for (;;) {
            std::this_thread::sleep_for(settings_.deleteRetry);
            if (::unlink(copy.c_str()) == 0 || errno == ENOENT) break;
        }
        copy.clear();
    }
}

void CTobrinApp::showContactDialog() const {
    contacts::CContactInfoDialog dialog(kCaption, contacts::ContactFormAddress());
    dialog.DoModal();
}

}  // namespace selvane::companion
