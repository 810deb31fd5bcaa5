// Texts the address book shows the user, in one place so that dialogs, store
// and tests agree on every character.
#pragma once

#include <string_view>

namespace selvane::addressbook::text {

// The program's caption; the contact-exchange dialogs are opened with it as their title.
inline constexpr std::string_view kCaption = "Selvane";

// Store
inline constexpr std::string_view kNoAddressBook =
    "There isn't an Address Book in the current Selvane folder. Please click 'OK' and then click 'Add New "
    "Contact From File' \nor 'Load Address Book' to begin using Selvane.";
inline constexpr std::string_view kInvalidFileName = "Invalid File Name.";
// Covers both an empty book and one bad entry, so the message does not tell the user which of the
// two happened.
inline constexpr std::string_view kMalformedBook =
    "The Address Book you tried to load is empty, or there was something wrong with one of the entries in "
    "the Address Book.";
inline constexpr std::string_view kNoContacts = "The Address Book does not contain any contacts.";
inline constexpr std::string_view kInvalidRecords =
    "The Address Book you tried to load has one or more invalid records.";
inline constexpr std::string_view kAppendOpenFailed = "Error while opening a file in append mode";
inline constexpr std::string_view kWriteOpenFailed = "Error while opening a file in write mode";
// Same as the write-mode message, plus a note that no change was made.
inline constexpr std::string_view kRewriteOpenFailed =
    "Error while opening a file in write mode. Cannot make the changes";

// Entry dialogs
inline constexpr std::string_view kContactsAdded = "New Contact(s) has been added to Selvane";
// Shown by Edit Address when the edited values match another contact's names, email and location;
// the embedded line break puts the advice on its own line.
inline constexpr std::string_view kDuplicateContact =
    "This Contact already exists in the Address Book.\nIf you want to add a duplicate, you will need to "
    "specify a different location so that you will be able to differentiate the two contacts.";
inline constexpr std::string_view kUnexpectedError = "An error occurred. Please try again.";
inline constexpr std::string_view kAskSaveContact = "Do you want to save the contact?";
// Asked with Yes and No buttons before a deletion; any answer but Yes leaves the list and the file
// as they were.
inline constexpr std::string_view kAskDelete = "Are you sure you want to delete this record?";
// Shown when the file rewrite after a deletion failed: the contact is already gone from the list
// in memory, so the list and the file now differ.
inline constexpr std::string_view kChangesNotPermanent = "Changes are not permanent. Please restart your application";

// Import
inline constexpr std::string_view kBookAlreadyLoaded = "That specific Address Book has already been loaded into Selvane.";
inline constexpr std::string_view kImportSamePath = "Invalid file name. Please enter a different file name.";
// Said where the import would otherwise stop without a word.
inline constexpr std::string_view kImportUnreadable = "The selected file cannot be read.";
inline constexpr std::string_view kImportEmptyFile =
    "Selected file doesn't have any contact. A file must contain at least one entry.";
// The start ends in a line break and the end opens with two, so text placed between them stands on
// a line of its own; the end's wording expects Yes and No buttons.
inline constexpr std::string_view kDuplicateImportStart = "An entry is already present in Selvane address book for the contact \n";
inline constexpr std::string_view kDuplicateImportEnd =
    "\n\nClick 'Yes' to replace the existing entry with the new Contact.\n\nClick 'No' to add the new Contact "
    "(You will then need to modify the\nlocation description to differentiate the Contacts).";

}  // namespace selvane::addressbook::text
