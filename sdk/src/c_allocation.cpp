/*
 * Makes malloc'ed string copies and frees the new'ed records and vectors built from them, field by
 * field; appendOwned adds an item so that it is freed, not leaked, if growing the vector throws.
 */
#include "c_allocation.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace selvane::sdk {

char* copyToCString(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    // Empty text still gets a one-byte block holding only the terminator.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void freeContactInfo(AddressBook::ContactInfo* contact) noexcept {
    if (contact == nullptr) return;
    std::free(contact->firstName);
    std::free(contact->lastName);
    std::free(contact->email);
    std::free(contact->computerId);
    std::free(contact->location);
    // The record itself comes from new, its five strings from malloc.
    delete contact;
}

void CStringVectorDeleter::operator()(std::vector<char*>* strings) const noexcept {
    if (strings == nullptr) return;
    for (char* s : *strings) std::free(s);
    delete strings;
}

void ContactVectorDeleter::operator()(std::vector<AddressBook::ContactInfo*>* contacts) const noexcept {
    if (contacts == nullptr) return;
    for (auto* c : *contacts) freeContactInfo(c);
    delete contacts;
}

void appendOwned(std::vector<char*>& strings, char* item) {
    try {
        strings.push_back(item);
    } catch (...) {
        std::free(item);
        throw;
    }
}

void appendOwned(std::vector<AddressBook::ContactInfo*>& contacts, OwnedContactInfo item) {
    // Released only after push_back succeeds, so a throw leaves the record with item, which frees
    // it.
    contacts.push_back(item.get());
    item.release();
}

}  // namespace selvane::sdk
