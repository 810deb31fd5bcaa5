// For tests that drive the built libMailward.so through the Outlook stand-in:
// the add-in's menu commands found by their text, and settings written where
// the add-in reads them. Nothing here links the add-in's code.
#pragma once

#include <string>
#include <string_view>

#include "selvane/outlook/host/host.h"

namespace selvane::mailward::testing {

inline constexpr std::string_view kDefaultsKey = "Quorrin\\OutlookSettings\\Defaults";
inline constexpr std::string_view kContactInfoKey = "Quorrin\\OutlookSettings\\ContactInfo";

std::string MenuString(HMENU menu, int position);
// The add-in's popup in the window's menu bar, or null.
HMENU AddinPopup(const outlook::host::Window& window);
// The add-in's command with this menu text in the window's popup; 0 when none.
UINT CommandId(const outlook::host::Window& window, const std::string& text);

// A text value under HKEY_CURRENT_USER.
void StoreSetting(std::string_view key, std::string_view name, std::string_view value);

// A semaphore scope of its own for each test of the process: the loaded
// library keeps its process-wide state from one test to the next.
std::string NextSemaphoreScope();

}  // namespace selvane::mailward::testing
