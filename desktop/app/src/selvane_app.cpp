/*
 * Runs start-up in a fixed order: ignore SIGPIPE, join the command line, make the program folder
 * the working folder, point the store at the default book, then install interactive import. When
 * the parameters name a document, it is imported into the default book only if its extension is
 * routed; otherwise the program ends silently. With no document, the default book is loaded, the
 * address-book dialog is offered when loading returns -2, and the main window then runs.
 */
#include "selvane/app/selvane_app.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "selvane/addressbook/address_book_dialog.h"
#include "selvane/addressbook/import.h"
#include "selvane/addressbook/notify.h"
#include "selvane/app/command_line_info.h"
#include "selvane/app/main_window.h"
#include "selvane/platform/module_path.h"

namespace selvane::app {

using addressbook::AddressBookStore;
using addressbook::LoadMode;

// rfind makes the last dot count: "/a.b/Ann Contact.qrnc" gives ".qrnc".
std::string_view extensionOf(std::string_view argumentText) {
    const auto dot = argumentText.rfind('.');
    return dot == std::string_view::npos ? argumentText : argumentText.substr(dot);
}

bool isRoutedExtension(std::string_view extension) {
    return std::find(kRoutedExtensions.begin(), kRoutedExtensions.end(), extension) != kRoutedExtensions.end();
}

bool CSelvaneApp::InitInstance(int argc, char** argv) {
    prepareSockets();
    CSelvaneCommandLineInfo commandLine;
    commandLine.ParseCommandLine(argc, argv);
    enterProgramFolder();
    store_.SetPath(AddressBookStore::kDefaultBookName);
    addressbook::useInteractiveImport(store_);
    if (commandLine.hasDocument()) {
        routeDocument(commandLine.argumentText());
    } else {
        runWithoutDocument();
    }
    return false;
}

// Sockets need no set-up here; a peer that closes early must give a write
// error, not end the program.
void CSelvaneApp::prepareSockets() {
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        addressbook::tell("Failed to Initialize Sockets", ui::Icon::Error);
    }
}

// Relative names (the address book, the tutorial) are looked up beside the program.
void CSelvaneApp::enterProgramFolder() {
    if (programFolder_.empty()) programFolder_ = platform::ProgramFolder();
    // If chdir fails the folder is cleared, so programFolder() reports empty and relative names
    // resolve against the starting folder.
    if (!programFolder_.empty() && ::chdir(programFolder_.c_str()) != 0) programFolder_.clear();
}

void CSelvaneApp::runWithoutDocument() {
    if (store_.LoadAddressBook(AddressBookStore::kDefaultBookName, LoadMode::StartUp, false) == -2) {
        addressbook::runAddressBookDialog(store_);
    }
    runMainWindow(store_);
}

void CSelvaneApp::routeDocument(const std::string& argumentText) {
    // An unrouted extension ends start-up with no message and no window.
    if (!isRoutedExtension(extensionOf(argumentText))) return;
    // The default book is loaded first so the import adds to its contacts.
    store_.LoadAddressBook(AddressBookStore::kDefaultBookName, LoadMode::StartUp, true);
    addressbook::LoadAndReport(store_, argumentText, LoadMode::Import);
}

}  // namespace selvane::app
