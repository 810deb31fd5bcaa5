/*
 * Marks the store's chosen contacts from the recipient rows and turns them into the Computer-ID
 * list that a job passes on, which always ends with "0".
 */
#include "selvane/job/chosen_recipients.h"

#include <algorithm>

namespace selvane::job {

void ChooseRecipients(addressbook::AddressBookStore& store, const std::vector<addressbook::ContactRecord>& rows) {
    store.ClearChosen();
    for (const auto& row : rows) {
        store.FindChosenContacts(row.firstName.view(), row.lastName.view(), row.email.view(), row.location.view());
    }
}

std::vector<std::string> ComputerIdList(const addressbook::AddressBookStore& store, std::size_t rowCount) {
    const auto& chosen = store.chosen();
    // Takes at most rowCount chosen entries, in the store's chosen order.
    const std::size_t taken = std::min(rowCount, chosen.size());
    std::vector<std::string> ids;
    ids.reserve(taken + 1);
    for (std::size_t i = 0; i < taken; ++i) ids.push_back(chosen[i].computerId.str());
    ids.emplace_back("0");
    return ids;
}

}  // namespace selvane::job
