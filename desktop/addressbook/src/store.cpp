/*
 * Keeps the address book's contacts in memory and mirrors them to the book file at path_.
 * LoadAddressBook reads a file line by line through the strict reader, either replacing the
 * contacts or adding to them. On import it also runs an optional per-record step and appends each
 * kept record to the book. It reports problems in boxes and returns 1, -1 or -2. The write methods
 * either append one record line or rewrite the whole file, and report a failure in a box.
 */
#include "selvane/addressbook/store.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "selvane/addressbook/book_file.h"
#include "selvane/addressbook/messages.h"
#include "selvane/addressbook/notify.h"
#include "selvane/addressbook/strict_reader.h"
#include "selvane/record/line_reader.h"

namespace selvane::addressbook {
namespace {

// Only a regular file is a book: a folder or a pipe counts as "cannot open".
std::optional<std::ifstream> openBook(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return in;
}

std::string writeForm(const ContactRecord& record) { return record::recordWriteForm(recordLine(record)); }

}  // namespace

int AddressBookStore::LoadAddressBook(const std::string& path, LoadMode mode, bool quiet) {
    // Reset first, so a failed open reports zero added.
    addedByLastLoad_ = 0;
    auto in = openBook(path);
    if (!in) {
        // An import names a bad file and returns -1; other modes return -2, silently when quiet.
        if (mode == LoadMode::Import) {
            tell(text::kInvalidFileName);
            return -1;
        }
        if (!quiet) tell(text::kNoAddressBook);
        return -2;
    }
    // Only a replace starts the record count afresh; other modes keep counting from earlier loads,
    // and that count decides the no-contacts check below.
    if (mode == LoadMode::Replace) recordsRead_ = 0;

    bool invalidRecords = false;
    bool malformed = false;
    const bool readAll = record::forEachLine(*in, [&](std::string_view line) {
        const StrictLine read = readStrictLine(line);
        // The old contacts and chosen list are cleared only when the first line with fields
        // arrives, so a replace that opens a file but reads no such line keeps the previous book
        // in memory.
        if (read.fieldCount > 0 && mode == LoadMode::Replace && recordsRead_ == 0) {
            contacts_.clear();
            chosen_.clear();
        }
        if (!read.valid) invalidRecords = true;
        // A line without exactly five fields stops the read unless quiet; in quiet mode the line
        // goes on through the steps below and is counted.
        if (!read.hasFiveFields() && !quiet) {
            malformed = true;
            return false;
        }
        if (read.valid && mode == LoadMode::Import && importStep_ &&
            importStep_(*this, read.record) == ImportDecision::Skip) {
            // A skipped record is neither stored nor counted in recordsRead_.
            return true;
        }
        if (read.valid) {
            contacts_.push_back(read.record);
            // An import counts only what reached the file, so a failed write is
            // not followed by word of contacts added.
            if (mode != LoadMode::Import || AppendContact(read.record)) ++addedByLastLoad_;
        }
        // Every line that gets here counts, invalid ones included.
        ++recordsRead_;
        return true;
    });
    in->close();

    // A read error part-way is reported like a broken entry: what was read stays.
    if (malformed || (!readAll && !quiet)) {
        tell(text::kMalformedBook);
        return -1;
    }
    // Example: a replace of a file with no lines leaves recordsRead_ at 0 and returns -2 with a
    // warning; an import never takes this path.
    if (recordsRead_ == 0 && mode != LoadMode::Import) {
        tell(text::kNoContacts, ui::Icon::Warning);
        return -2;
    }
    // Invalid records do not stop the read: the valid ones are already stored, yet the load
    // returns -1, so LoadAndReport says nothing of contacts added.
    if (invalidRecords && !quiet) {
        tell(text::kInvalidRecords, ui::Icon::Stop);
        return -1;
    }
    return 1;
}

bool AddressBookStore::AppendContact(const ContactRecord& record) {
    if (appendToBookFile(path_, writeForm(record)) == BookWrite::Done) return true;
    tell(text::kAppendOpenFailed);
    return false;
}

int AddressBookStore::WriteContact(const ContactRecord& record, int append) {
    const std::string line = writeForm(record);
    // An append value of 1 appends one line; any other value replaces the whole file with this one
    // record.
    const BookWrite written = append == 1 ? appendToBookFile(path_, line) : replaceBookFile(path_, line);
    if (written != BookWrite::Done) {
        tell(text::kWriteOpenFailed);
        return -1;
    }
    return 1;
}

int AddressBookStore::SaveAddressBook() {
    std::string content;
    // An empty store writes an empty file.
    for (const auto& contact : contacts_) content += writeForm(contact);
    if (replaceBookFile(path_, content) != BookWrite::Done) {
        tell(text::kRewriteOpenFailed);
        return -1;
    }
    return 1;
}

void AddressBookStore::RemoveContact(std::size_t index) {
    // An index out of range is ignored.
    if (index < contacts_.size()) contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AddressBookStore::FindChosenContacts(std::string_view firstName, std::string_view lastName,
                                          std::string_view email, std::string_view location) {
    // Matches compare all four texts exactly, letter case included; each match is appended to
    // chosen_, which is not cleared here, so repeated calls accumulate.
    for (const auto& contact : contacts_) {
        if (contact.firstName.view() == firstName && contact.lastName.view() == lastName &&
            contact.email.view() == email && contact.location.view() == location) {
            chosen_.push_back(contact);
        }
    }
}

}  // namespace selvane::addressbook
