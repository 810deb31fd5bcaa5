// The Recipients list's rows matched against the address book: the job takes
// their Computer IDs, mail dispatch their e-mail addresses.
#pragma once

#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"

namespace selvane::job {

// Clears the store's chosen-recipients list and fills it with the contacts
// that match each row (first name, last name, e-mail address, location), top
// to bottom.
void ChooseRecipients(addressbook::AddressBookStore& store, const std::vector<addressbook::ContactRecord>& rows);

// The Computer IDs of the first `rowCount` chosen contacts, then "0": the
// list the engine is given (it holds "0" alone without recipients).
std::vector<std::string> ComputerIdList(const addressbook::AddressBookStore& store, std::size_t rowCount);

}  // namespace selvane::job
