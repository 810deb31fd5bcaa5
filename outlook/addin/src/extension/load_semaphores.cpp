#include "extension/load_semaphores.h"

#include <cstdlib>

#include "extension/addin_state.h"

namespace selvane::mailward {

using platform::NamedSemaphore;

std::string SemaphoreName(std::string_view name) {
    std::string result(name);
    const char* scope = std::getenv("SELVANE_SEMAPHORE_SCOPE");
    if (scope != nullptr && *scope != '\0') {
        result += '.';
        result += scope;
    }
    return result;
}

void HoldFailedLoadSemaphore() {
    bool existed = false;
    std::optional<NamedSemaphore> semaphore = NamedSemaphore::Create(SemaphoreName(kLoadSemaphoreName), &existed);
    if (!semaphore || existed) return;  // a joined handle closes here; the holder keeps it
    Addin().failedLoadSemaphore = std::move(semaphore);
}

bool FailedLoadSemaphoreExists() {
    bool existed = false;
    // Opened only to learn whether it exists; closed when this goes out of scope.
    const std::optional<NamedSemaphore> probe =
        NamedSemaphore::Create(SemaphoreName(kLoadSemaphoreName), &existed);
    return probe.has_value() && existed;
}

InstanceCheck CheckInstanceSemaphore() {
    InstanceCheck check;
    bool existed = false;
    std::optional<NamedSemaphore> semaphore =
        NamedSemaphore::Create(SemaphoreName(kInstanceSemaphoreName), &existed);
    if (semaphore && existed) {
        check.anotherInstance = true;  // the joined handle closes with `semaphore`
    } else {
        check.handle = std::move(semaphore);
    }
    return check;
}

}  // namespace selvane::mailward
