// The address-book query exports. Each call reads the file afresh and keeps
// nothing between calls.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Selvane_API.h"
#include "c_allocation.h"
#include "guarded_call.h"
#include "lenient_reader.h"
#include "library_location.h"
#include "selvane/record/ascii_case.h"

namespace selvane::sdk {
namespace {

using record::kComputerId;
using record::kEmail;

// A null path means the default address book in the library's folder.
std::string addressBookPath(const char* path) {
    if (path != nullptr) return path;
    return libraryFolder() + kDefaultAddressBookName;
}

// Each byte up to the terminator goes through asciiUpper; a null pointer is left alone.
void upperCaseInPlace(char* text) {
    for (; text != nullptr && *text != '\0'; ++text) *text = record::asciiUpper(*text);
}

// A record without an e-mail field never matches; otherwise the comparison ignores ASCII case.
bool emailMatches(const LenientRecord& record, std::string_view key) {
    const auto* email = record.field(kEmail);
    return email != nullptr && record::equalIgnoringAsciiCase(*email, key);
}

// A null address gives an empty vector, a failed read gives nullptr after the owner frees anything
// gathered, and each match's e-mail is upper-cased before it is added.
std::vector<AddressBook::ContactInfo*>* contactsWithEmail(const char* email, const char* path) {
    OwnedContactVector found(new std::vector<AddressBook::ContactInfo*>());
    if (email == nullptr) return found.release();
    const std::string_view key(email);
    // Only lines that mention the address can hold it as their e-mail field.
    const bool read = readLenientRecordsMentioning(addressBookPath(path), key, [&](const LenientRecord& record) {
        if (emailMatches(record, key)) {
            auto contact = makeContactInfo(record);
            upperCaseInPlace(contact->email);
            appendOwned(*found, std::move(contact));
        }
        return true;
    });
    return read ? found.release() : nullptr;
}

// One entry per record in file order, nullptr for a record without a Computer ID, so positions
// line up with records.
std::vector<char*>* computerIdsOfAllRecords(const char* path) {
    OwnedCStringVector ids(new std::vector<char*>());
    const bool read = readLenientRecordsFromFile(addressBookPath(path), [&](const LenientRecord& record) {
        const auto* id = record.field(kComputerId);
        appendOwned(*ids, id != nullptr ? copyToCString(*id) : nullptr);
        return true;
    });
    return read ? ids.release() : nullptr;
}

char* computerIdOfFirstWithEmail(const char* email, const char* path) {
    if (email == nullptr) return nullptr;
    const std::string_view key(email);
    char* id = nullptr;
    // The read's own result is not checked: no match, a match without a Computer ID and a failed
    // read all return nullptr.
    readLenientRecordsMentioning(addressBookPath(path), key, [&](const LenientRecord& record) {
        if (!emailMatches(record, key)) return true;
        const auto* field = record.field(kComputerId);
        id = field != nullptr ? copyToCString(*field) : nullptr;
        // Returning false stops the read at the first matching record.
        return false;
    });
    return id;
}

AddressBook::ContactInfo* firstWithComputerId(const char* computerId, const char* path) {
    if (computerId == nullptr) return nullptr;
    const std::string_view key(computerId);
    OwnedContactInfo found;
    readLenientRecordsFromFile(addressBookPath(path), [&](const LenientRecord& record) {
        const auto* id = record.field(kComputerId);
        // Computer IDs compare case-sensitively, unlike e-mail addresses.
        if (id == nullptr || *id != key) return true;
        found = makeContactInfo(record);
        return false;
    });
    // Hands the record to the caller, or nullptr when none matched.
    return found.release();
}

std::vector<AddressBook::ContactInfo*>* contactsWithAnyComputerId(const std::vector<char*>* computerIds,
                                                                 const char* path) {
    // A null list gives nullptr rather than an empty vector; null entries are skipped.
    if (computerIds == nullptr) return nullptr;
    // The keys view the caller's strings, which must outlive this call.
    std::vector<std::string_view> keys;
    for (const char* id : *computerIds) {
        if (id != nullptr) keys.emplace_back(id);
    }
    OwnedContactVector found(new std::vector<AddressBook::ContactInfo*>());
    const bool read = readLenientRecordsFromFile(addressBookPath(path), [&](const LenientRecord& record) {
        const auto* id = record.field(kComputerId);
        // A linear search per record; a record is appended once even if its ID appears in several
        // keys.
        if (id != nullptr && std::find(keys.begin(), keys.end(), *id) != keys.end()) {
            appendOwned(*found, makeContactInfo(record));
        }
        return true;
    });
    return read ? found.release() : nullptr;
}

// Room for any real path, zero-filled like the rest of the block.
char* libraryFolderBlock() {
    const std::string folder = libraryFolder();
    // At least PATH_MAX + 1 bytes, and always one more than the folder name, so the calloc'ed
    // zeros terminate it.
    const std::size_t size = std::max<std::size_t>(PATH_MAX + 1, folder.size() + 1);
    auto* block = static_cast<char*>(std::calloc(size, 1));
    // Turned into an exception, as copyToCString does.
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, folder.data(), folder.size());
    return block;
}

}  // namespace
}  // namespace selvane::sdk

using namespace selvane::sdk;

// Each export runs its helper through guardedCall with nullptr as the first argument; the reserved
// argument is ignored.
std::vector<char*> const* GetContacts(char const* path, char const* /*reserved*/) {
    return guardedCall<std::vector<char*> const*>(nullptr, [&] { return computerIdsOfAllRecords(path); });
}

std::vector<AddressBook::ContactInfo*> const* GetContactInfosFromEmail(char const* email, char const* path,
                                                                      char const* /*reserved*/) {
    return guardedCall<std::vector<AddressBook::ContactInfo*> const*>(
        nullptr, [&] { return contactsWithEmail(email, path); });
}

char const* GetContactID(char const* email, char const* path, char const* /*reserved*/) {
    return guardedCall<char const*>(nullptr, [&] { return computerIdOfFirstWithEmail(email, path); });
}

AddressBook::ContactInfo const* GetContactInfo(char const* computerId, char const* path, char const* /*reserved*/) {
    return guardedCall<AddressBook::ContactInfo const*>(nullptr,
                                                        [&] { return firstWithComputerId(computerId, path); });
}

std::vector<AddressBook::ContactInfo*> const* GetContactInfos(std::vector<char*> const* computerIds,
                                                             char const* path, char const* /*reserved*/) {
    return guardedCall<std::vector<AddressBook::ContactInfo*> const*>(
        nullptr, [&] { return contactsWithAnyComputerId(computerIds, path); });
}

// The block is calloc'ed, so it is released with free.
char const* GetDefaultAddressBookLocation() {
    return guardedCall<char const*>(nullptr, [] { return libraryFolderBlock(); });
}
