// Contacts arriving from files: "Load Address Book" replaces the current book
// with another file, "Add New Contact From File" merges a file's records in,
// asking what to do about each contact that is already present.
#pragma once

#include <string>

#include "selvane/addressbook/store.h"
#include "selvane/ui/ui.h"

namespace selvane::addressbook {

inline constexpr std::string_view kLoadBookFilter = "QRN AddressBook Files (*.QRNA,*.txt)|*.QRNA;*.txt||";
inline constexpr std::string_view kLoadBookExtension = "QRNA;txt";
inline constexpr std::string_view kAddContactFilter =
    "Contact Files (*Contact.QRNC, *.QRNA, *.txt)|*.QRNC;*.QRNA;*.txt|QRN AddressBook Files "
    "(*.QRNA,*.txt)|*.QRNA;*.txt|All Files (*.*)|*.*||";
inline constexpr std::string_view kAddContactExtension = "QRNC;QRNA;txt";

// Loads and, when the load succeeded and added a record, says
// "New Contact(s) has been added to Selvane". Returns the load's result.
int LoadAndReport(AddressBookStore& store, const std::string& path, LoadMode mode);

// The import step for a record already present (same Computer ID, e-mail
// address and location, letter case ignored): Yes replaces the old contact,
// No opens "Manually Add A Contact" with the new values, Cancel skips.
ImportDecision askAboutPresentContact(AddressBookStore& store, const ContactRecord& record);

// Makes the store's imports ask about contacts already present.
void useInteractiveImport(AddressBookStore& store);

void loadAddressBookCommand(AddressBookStore& store, ui::Window* owner);
void addNewContactFromFileCommand(AddressBookStore& store, ui::Window* owner);

}  // namespace selvane::addressbook
