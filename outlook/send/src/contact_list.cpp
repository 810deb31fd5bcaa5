/*
 * Gives ownership of SDK contact records: each string field is duplicated on the heap and later
 * released with free. A ContactList keeps the owning pointers beside a raw pointer vector in the
 * same order, for the SDK's encryption calls.
 */
#include <cstdlib>
#include <cstring>

#include "selvane/mailward/send_state.h"

namespace selvane::mailsend {

namespace {

char* Duplicate(const char* text) { return text == nullptr ? nullptr : ::strdup(text); }

}  // namespace

void ContactDeleter::operator()(AddressBook::ContactInfo* contact) const {
    if (contact == nullptr) return;
    std::free(contact->firstName);
    std::free(contact->lastName);
    std::free(contact->email);
    std::free(contact->computerId);
    std::free(contact->location);
    delete contact;
}

void ContactList::add(ContactPtr contact) {
    // The raw pointer is taken before the move, since contact is empty afterwards; both vectors
    // keep the same length and order.
    raw_.push_back(contact.get());
    owned_.push_back(std::move(contact));
}

void ContactList::clear() {
    raw_.clear();
    owned_.clear();
}

ContactPtr CopyContact(const AddressBook::ContactInfo& contact) {
    return ContactPtr(new AddressBook::ContactInfo{Duplicate(contact.firstName), Duplicate(contact.lastName),
                                                   Duplicate(contact.email), Duplicate(contact.computerId),
                                                   Duplicate(contact.location)});
}

}  // namespace selvane::mailsend
