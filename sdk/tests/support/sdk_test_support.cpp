/*
 * Moves results the library allocated into plain value types and frees them, and builds records
 * the way a caller hands them to the library. A null pointer becomes an empty optional, so in
 * comparisons a missing field is told apart from an empty string. takeContacts and takeStrings
 * release each element through takeContact or takeString before deleting the vector itself.
 * newContact and deleteContact pair strdup with free and new with delete.
 */
#include "sdk_test_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace selvane::sdk::testing {
namespace {

Field fieldOf(char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

// strdup allocates with malloc, so deleteContact's free calls release these copies; an absent
// field stays null, which free ignores.
char* dupOrNull(const Field& field) { return field ? strdup(field->c_str()) : nullptr; }

void printField(const Field& field, std::ostream* out) { *out << (field ? '"' + *field + '"' : "null"); }

}  // namespace

// gtest calls this to print a Contact in failure messages: fields print quoted or as null, and the
// brace closes after location, which is found by address.
void PrintTo(const Contact& contact, std::ostream* out) {
    *out << '{';
    for (const Field* f : {&contact.firstName, &contact.lastName, &contact.email, &contact.computerId,
                           &contact.location}) {
        printField(*f, out);
        *out << (f == &contact.location ? "}" : ", ");
    }
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // Binary mode returns CR LF pairs and zero bytes unchanged.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> takeString(char const* text) {
    if (text == nullptr) return std::nullopt;
    std::string value(text);
    std::free(const_cast<char*>(text));
    return value;
}

std::optional<Contact> takeContact(AddressBook::ContactInfo const* contact) {
    if (contact == nullptr) return std::nullopt;
    // The const is cast away because ownership passes here and the record is destroyed below.
    auto* owned = const_cast<AddressBook::ContactInfo*>(contact);
    Contact value{fieldOf(owned->firstName), fieldOf(owned->lastName), fieldOf(owned->email),
                  fieldOf(owned->computerId), fieldOf(owned->location)};
    deleteContact(owned);
    return value;
}

std::optional<std::vector<Contact>> takeContacts(std::vector<AddressBook::ContactInfo*> const* contacts) {
    if (contacts == nullptr) return std::nullopt;
    std::vector<Contact> values;
    for (auto* contact : *contacts) values.push_back(*takeContact(contact));
    delete contacts;
    return values;
}

std::optional<std::vector<Field>> takeStrings(std::vector<char*> const* strings) {
    if (strings == nullptr) return std::nullopt;
    std::vector<Field> values;
    for (char* s : *strings) values.push_back(takeString(s));
    delete strings;
    return values;
}

AddressBook::ContactInfo* newContact(const Contact& values) {
    return new AddressBook::ContactInfo{dupOrNull(values.firstName), dupOrNull(values.lastName),
                                        dupOrNull(values.email), dupOrNull(values.computerId),
                                        dupOrNull(values.location)};
}

void deleteContact(AddressBook::ContactInfo* contact) {
    std::free(contact->firstName);
    std::free(contact->lastName);
    std::free(contact->email);
    std::free(contact->computerId);
    std::free(contact->location);
    delete contact;
}

}  // namespace selvane::sdk::testing
