// The folder of the loaded Selvane_API library, where the tutorial and the
// invitation template live beside the address book.
#pragma once

#include <string>

namespace selvane::mailward {

// Ends with "/"; empty when the library cannot say.
std::string SdkLibraryFolder();

}  // namespace selvane::mailward
