// The C allocations the library hands to its callers (malloc'ed strings,
// new'ed records and vectors), with owners that release them if a call fails
// before handing them over.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Selvane_API.h"

namespace selvane::sdk {

// A malloc'ed, NUL-terminated copy; throws std::bad_alloc.
char* copyToCString(std::string_view text);

void freeContactInfo(AddressBook::ContactInfo* contact) noexcept;

struct ContactInfoDeleter {
    void operator()(AddressBook::ContactInfo* contact) const noexcept { freeContactInfo(contact); }
};
struct CStringVectorDeleter {
    void operator()(std::vector<char*>* strings) const noexcept;
};
struct ContactVectorDeleter {
    void operator()(std::vector<AddressBook::ContactInfo*>* contacts) const noexcept;
};

using OwnedContactInfo = std::unique_ptr<AddressBook::ContactInfo, ContactInfoDeleter>;
using OwnedCStringVector = std::unique_ptr<std::vector<char*>, CStringVectorDeleter>;
using OwnedContactVector = std::unique_ptr<std::vector<AddressBook::ContactInfo*>, ContactVectorDeleter>;

// Appends without leaking `item` if the vector cannot grow.
void appendOwned(std::vector<char*>& strings, char* item);
void appendOwned(std::vector<AddressBook::ContactInfo*>& contacts, OwnedContactInfo item);

}  // namespace selvane::sdk
