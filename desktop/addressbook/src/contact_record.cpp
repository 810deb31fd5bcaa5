/*
 * Gives index-based access to a ContactRecord's fields and builds records all-or-nothing. It
 * renders a record as a file line in the order first name, last name, email, computer ID,
 * location. It also defines two duplicate tests. The first compares names, email and location with
 * the fields' own equality. The second compares computer ID, email and location without regard to
 * ASCII letter case.
 */
#include "selvane/addressbook/contact_record.h"

#include <algorithm>

namespace selvane::addressbook {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::string_view ContactRecord::field(FieldIndex index) const {
    switch (index) {
        case record::kFirstName: return firstName.view();
        case record::kLastName: return lastName.view();
        case record::kEmail: return email.view();
        case record::kComputerId: return computerId.view();
        case record::kLocation: return location.view();
    }
    // Reached only for an index outside the five fields; it gives empty text.
    return {};
}

bool ContactRecord::setField(FieldIndex index, std::string_view text) {
    switch (index) {
        case record::kFirstName: return firstName.assign(text);
        case record::kLastName: return lastName.assign(text);
        case record::kEmail: return email.assign(text);
        case record::kComputerId: return computerId.assign(text);
        case record::kLocation: return location.assign(text);
    }
    return false;
}

bool makeRecord(ContactRecord& out, std::string_view firstName, std::string_view lastName,
                std::string_view email, std::string_view computerId, std::string_view location) {
    // Assigning into a scratch record keeps out unchanged when any field's assign fails.
    ContactRecord made;
    if (!made.firstName.assign(firstName) || !made.lastName.assign(lastName) || !made.email.assign(email) ||
        !made.computerId.assign(computerId) || !made.location.assign(location)) {
        return false;
    }
    out = made;
    return true;
}

std::string recordLine(const ContactRecord& record) {
    const std::array<std::string_view, record::kFieldCount> fields = {
        record.firstName.view(), record.lastName.view(), record.email.view(), record.computerId.view(),
        record.location.view()};
    return record::formatRecordLine(fields);
}

bool sameNameEmailAndLocation(const ContactRecord& a, const ContactRecord& b) {
    // The computer ID plays no part here, so two entries that differ only in computer ID count as
    // the same.
    return a.firstName == b.firstName && a.lastName == b.lastName && a.email == b.email &&
           a.location == b.location;
}

bool sameComputerEmailAndLocation(const ContactRecord& a, const ContactRecord& b) {
    // Names play no part here; only computer ID, email and location are compared, ignoring ASCII
    // case.
    return equalIgnoringCase(a.computerId.view(), b.computerId.view()) &&
           equalIgnoringCase(a.email.view(), b.email.view()) &&
           equalIgnoringCase(a.location.view(), b.location.view());
}

}  // namespace selvane::addressbook
