/*
 * Copies Computer IDs from a C array, a vector of strings or a vector of contacts into owned
 * strings, skipping null entries; a null container gives an empty list.
 */
#include "computer_id_list.h"

namespace selvane::sdk {

std::vector<std::string> computerIdsFrom(char const** ids, int count) {
    std::vector<std::string> list;
    // A null array or a count of zero or less gives an empty list.
    for (int i = 0; ids != nullptr && i < count; ++i) {
        if (ids[i] != nullptr) list.emplace_back(ids[i]);
    }
    return list;
}

std::vector<std::string> computerIdsFrom(std::vector<char*> const* ids) {
    std::vector<std::string> list;
    if (ids == nullptr) return list;
    for (const char* id : *ids) {
        if (id != nullptr) list.emplace_back(id);
    }
    return list;
}

std::vector<std::string> computerIdsFrom(std::vector<AddressBook::ContactInfo*> const* contacts) {
    std::vector<std::string> list;
    if (contacts == nullptr) return list;
    for (const auto* contact : *contacts) {
        if (contact != nullptr && contact->computerId != nullptr) list.emplace_back(contact->computerId);
    }
    return list;
}

}  // namespace selvane::sdk
