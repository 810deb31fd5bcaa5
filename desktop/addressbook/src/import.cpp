/*
 * Connects the address book's load and add-from-file commands to the store. Each command asks for
 * a file through an open dialog that remembers the last filter entry for the whole run, refuses
 * the book's own path, converts a blank-separated file in place and then loads it. A load replaces
 * the book. An add first checks that the file is a readable, non-empty regular file, then imports
 * it and reports how many contacts were added. During an import, the step installed by
 * useInteractiveImport asks about each valid record that matches a stored contact and decides
 * whether it is added or skipped.
 */
#include "selvane/addressbook/import.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "selvane/addressbook/blank_conversion.h"
#include "selvane/addressbook/manual_add_dialog.h"
#include "selvane/addressbook/messages.h"
#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {
namespace {

// The filter entry last chosen in either open-file dialog, for the whole run.
int rememberedFilterIndex = 1;

std::optional<std::string> chooseFile(std::string_view filter, std::string_view extension, ui::Window* owner) {
    ui::OpenFileRequest request;
    request.filter = std::string(filter);
    request.defaultExtension = std::string(extension);
    const auto entries = static_cast<int>(ui::parseFilterString(filter).size());
    // A remembered index past the end of this filter falls back to the first entry: with 3
    // remembered and a filter of 2 entries, the dialog opens on entry 1.
    request.filterIndex = rememberedFilterIndex <= entries ? rememberedFilterIndex : 1;
    request.owner = owner;
    const auto chosen = ui::current().openFiles(request);
    // A cancelled dialog or an empty choice returns nothing and leaves the remembered filter
    // alone; when several files are chosen, only the first is used.
    if (!chosen || chosen->empty()) return std::nullopt;
    if (request.filterIndex >= 1) rememberedFilterIndex = request.filterIndex;
    return chosen->front();
}

enum class FileContent { CannotOpen, Empty, HasContent };

FileContent probe(const std::string& path) {
    struct stat info {};
    // Only a regular file: opening a pipe would wait for a writer.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileContent::CannotOpen;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileContent::CannotOpen;
    char byte = 0;
    // One byte is enough to tell an empty file from one with content.
    return in.get(byte) ? FileContent::HasContent : FileContent::Empty;
}

// Builds the duplicate-import question from the present contact: the start text, then first and
// last name, the email in angle brackets, the location and the computer id in brackets, then the
// end text.
std::string presentContactQuestion(const ContactRecord& present) {
    std::string question(text::kDuplicateImportStart);
    question += present.firstName.view();
    question += " ";
    question += present.lastName.view();
    question += "<";
    question += present.email.view();
    question += ">";
    question += " and \nLocation: ";
    question += present.location.view();
    question += "(Computer Id: ";
    question += present.computerId.view();
    question += ")";
    question += text::kDuplicateImportEnd;
    return question;
}

}  // namespace

int LoadAndReport(AddressBookStore& store, const std::string& path, LoadMode mode) {
    const int result = store.LoadAddressBook(path, mode, false);
    // Added contacts are reported only for a load that returned 1, so a book with invalid or
    // malformed lines reports its problem instead.
    if (result == 1 && store.addedByLastLoad() > 0) tell(text::kContactsAdded);
    return result;
}

ImportDecision askAboutPresentContact(AddressBookStore& store, const ContactRecord& record) {
    const auto& contacts = store.contacts();
    std::size_t present = 0;
    while (present < contacts.size() && !sameComputerEmailAndLocation(contacts[present], record)) ++present;
    if (present == contacts.size()) return ImportDecision::Add;

    const int answer = tell(presentContactQuestion(contacts[present]), ui::Icon::Warning, ui::Buttons::YesNoCancel);
    if (answer == ui::kAnswerYes) {
        // Yes replaces the present contact: it is removed and the book is rewritten without it,
        // and the import then stores and appends the new record.
        store.RemoveContact(present);
        store.SaveAddressBook();
        return ImportDecision::Add;
    }
    if (answer == ui::kAnswerNo) {
        // No opens the manual-add dialog prefilled with the imported record for the user to
        // change; the record itself is skipped, as it is on Cancel.
        CManualAddDialog manualAdd(store, record);
        ui::current().runModal(manualAdd);
    }
    return ImportDecision::Skip;
}

// Makes every later import ask askAboutPresentContact about each valid record it reads.
void useInteractiveImport(AddressBookStore& store) { store.setImportStep(askAboutPresentContact); }

void loadAddressBookCommand(AddressBookStore& store, ui::Window* owner) {
    const auto chosen = chooseFile(kLoadBookFilter, kLoadBookExtension, owner);
    if (!chosen) return;
    // Loading the book already in use is refused before the path changes.
    if (*chosen == store.path()) {
        tell(text::kBookAlreadyLoaded, ui::Icon::None, ui::Buttons::Ok, owner);
        return;
    }
    // The path is set before loading, so later saves and appends go to the chosen file even if its
    // load reports a problem.
    store.SetPath(*chosen);
    ConvertBlankSeparatedBook(*chosen);
    store.LoadAddressBook(*chosen, LoadMode::Replace, false);
}

void addNewContactFromFileCommand(AddressBookStore& store, ui::Window* owner) {
    const auto chosen = chooseFile(kAddContactFilter, kAddContactExtension, owner);
    if (!chosen) return;
    if (*chosen == store.path()) {
        tell(text::kImportSamePath, ui::Icon::None, ui::Buttons::Ok, owner);
        return;
    }
    // The file is checked before conversion, so a missing, non-regular or empty file is reported
    // and never converted.
    switch (probe(*chosen)) {
        case FileContent::CannotOpen: tell(text::kImportUnreadable, ui::Icon::None, ui::Buttons::Ok, owner); return;
        case FileContent::Empty: tell(text::kImportEmptyFile, ui::Icon::None, ui::Buttons::Ok, owner); return;
        case FileContent::HasContent: break;
    }
    ConvertBlankSeparatedBook(*chosen);
    LoadAndReport(store, *chosen, LoadMode::Import);
}

}  // namespace selvane::addressbook
