// Helpers for the SDK's tests: a scratch folder, file writing, and taking the
// library's results into value types (releasing them as their owner must).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::sdk::testing {

class TempFolder {
public:
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    platform::testing::ScratchFolder folder_;
    std::filesystem::path path_{folder_.path()};
};

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

using Field = std::optional<std::string>;

struct Contact {
    Field firstName, lastName, email, computerId, location;
    bool operator==(const Contact&) const = default;
};
void PrintTo(const Contact& contact, std::ostream* out);

// Each takes ownership: frees the strings with free(), records and vectors
// with delete, as the library's callers must.
std::optional<std::string> takeString(char const* text);
std::optional<Contact> takeContact(AddressBook::ContactInfo const* contact);
std::optional<std::vector<Contact>> takeContacts(std::vector<AddressBook::ContactInfo*> const* contacts);
std::optional<std::vector<Field>> takeStrings(std::vector<char*> const* strings);

// Builds a record the way a caller would (malloc'ed strings, new'ed record).
AddressBook::ContactInfo* newContact(const Contact& values);
void deleteContact(AddressBook::ContactInfo* contact);

}  // namespace selvane::sdk::testing
