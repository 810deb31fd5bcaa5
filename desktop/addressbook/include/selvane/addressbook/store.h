// The desktop program's address book in memory, mirrored in the current
// address-book file. One store per program; it opens and closes the file in
// each operation, so other readers may read the file between operations.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/addressbook/contact_record.h"

namespace selvane::addressbook {

enum class LoadMode : int {
    StartUp = 0,  // the default book at start-up: records are added
    Import = 1,   // another file merged in: each record passes the import step
    Replace = 4,  // "Load Address Book": the file replaces the current book
};

enum class ImportDecision {
    Add,   // append to the list and to the current file
    Skip,  // not added, not counted
};

class AddressBookStore;
// Decides what becomes of one valid record of an imported file. Without one,
// every record is added.
using ImportStep = std::function<ImportDecision(AddressBookStore&, const ContactRecord&)>;

class AddressBookStore {
public:
    inline static const std::string kDefaultBookName = "AddressBook.QRNA";

    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& path() const { return path_; }

    // 1 loaded; -1 invalid records, a malformed line or an unreadable import
    // file; -2 no address book (missing or without record lines, modes 0 and 4).
    int LoadAddressBook(const std::string& path, LoadMode mode, bool quiet);

    // Appends one record line to the current file; false (after telling the
    // user) when the file could not be written.
    bool AppendContact(const ContactRecord& record);
    // Appends (append == 1) or replaces the file's content with one record line;
    // 1 when written, -1 otherwise.
    int WriteContact(const ContactRecord& record, int append);
    // Rewrites the current file from the contact list; 1 or -1.
    int SaveAddressBook();

    const std::vector<ContactRecord>& contacts() const { return contacts_; }
    // Adds to the end of the list only; callers write the file themselves.
    void AddContact(const ContactRecord& record) { contacts_.push_back(record); }
    // Removes one entry of the list (the file is not touched; callers save).
    void RemoveContact(std::size_t index);

    const std::vector<ContactRecord>& chosen() const { return chosen_; }
    void ClearChosen() { chosen_.clear(); }
    // Appends a copy of every contact with exactly these four values (letter
    // case counts), in list order.
    void FindChosenContacts(std::string_view firstName, std::string_view lastName, std::string_view email,
                            std::string_view location);

    // Record lines the loads have processed; reset only by a mode-4 load.
    std::size_t recordsRead() const { return recordsRead_; }
    // Records the last load appended to the contact list.
    std::size_t addedByLastLoad() const { return addedByLastLoad_; }

    void setImportStep(ImportStep step) { importStep_ = std::move(step); }

private:
    std::string path_ = kDefaultBookName;
    std::vector<ContactRecord> contacts_;
    std::vector<ContactRecord> chosen_;
    std::size_t recordsRead_ = 0;
    std::size_t addedByLastLoad_ = 0;
    ImportStep importStep_;
};

}  // namespace selvane::addressbook
