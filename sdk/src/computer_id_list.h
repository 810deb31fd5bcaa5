// The three ways callers hand over Computer IDs, as the engine's list. Null
// entries (a contact without a Computer ID) name no computer and are left out.
#pragma once

#include <string>
#include <vector>

#include "Selvane_API.h"

namespace selvane::sdk {

std::vector<std::string> computerIdsFrom(char const** ids, int count);
std::vector<std::string> computerIdsFrom(std::vector<char*> const* ids);
std::vector<std::string> computerIdsFrom(std::vector<AddressBook::ContactInfo*> const* contacts);

}  // namespace selvane::sdk
