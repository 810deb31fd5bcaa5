/*
 * Asks the Selvane_API library for its address book folder and returns it as a std::string.
 */
#include "commands/sdk_folder.h"

#include <cstdlib>

#include "Selvane_API.h"

namespace selvane::mailward {

// The library's string is copied, then released with std::free; a null answer gives an empty
// string.
std::string SdkLibraryFolder() {
    const char* folder = GetDefaultAddressBookLocation();
    if (folder == nullptr) return {};
    std::string result(folder);
    std::free(const_cast<char*>(folder));
    return result;
}

}  // namespace selvane::mailward
