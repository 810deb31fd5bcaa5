// The two named semaphores the add-in uses as detectors (never waited on):
// one held by a load that failed, one held while Outlook runs with us.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "selvane/platform/named_semaphore.h"

namespace selvane::mailward {

inline constexpr std::string_view kLoadSemaphoreName = "SelvaneOutlookLoadSemaphore";
inline constexpr std::string_view kInstanceSemaphoreName = "SelvaneOutlookInstanceSemaphore";

// The name actually used: with SELVANE_SEMAPHORE_SCOPE set (test runs side by
// side), "<name>.<scope>", so separate runs do not see each other.
std::string SemaphoreName(std::string_view name);

// After a failed load: creates the load semaphore and keeps it for the life
// of the process (a handle that only joined an existing one is closed).
void HoldFailedLoadSemaphore();

// Whether a failed load in this process holds the load semaphore.
bool FailedLoadSemaphoreExists();

struct InstanceCheck {
    std::optional<platform::NamedSemaphore> handle;  // kept by the first holder
    bool anotherInstance = false;
};
InstanceCheck CheckInstanceSemaphore();

}  // namespace selvane::mailward
