// The program's application object: prepares the process, then either routes
// a contact or address-book file named on the command line into the address
// book, or runs the main window. Everything happens in InitInstance.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "selvane/addressbook/store.h"

namespace selvane::app {

// Files routed into the address book, by their extension (letter case counts).
inline constexpr std::array<std::string_view, 6> kRoutedExtensions = {".QRN", ".qrn", ".QRNC",
                                                                       ".qrnc", ".qrna", ".QRNA"};

// The text from the last "." to the end; the whole text when there is none.
std::string_view extensionOf(std::string_view argumentText);
bool isRoutedExtension(std::string_view extension);

class CSelvaneApp {
public:
    // `programFolder` overrides the executable's folder (tests); empty means
    // the folder of /proc/self/exe.
    explicit CSelvaneApp(std::string programFolder = {}) : programFolder_(std::move(programFolder)) {}

    // Always false: the program ends when it returns.
    bool InitInstance(int argc, char** argv);

    addressbook::AddressBookStore& store() { return store_; }
    const std::string& programFolder() const { return programFolder_; }

private:
    void prepareSockets();
    void enterProgramFolder();
    void runWithoutDocument();
    void routeDocument(const std::string& argumentText);

    std::string programFolder_;
    addressbook::AddressBookStore store_;
};

}  // namespace selvane::app
