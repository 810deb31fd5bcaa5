/*
 * Opens, creating where needed, the settings key one level at a time: Software, then Quorrin, then
 * Licensing under the local machine.
 */
#include "settings_key.h"

namespace selvane::send {

namespace reg = platform::registry;

// Stops at the first level that cannot be created or opened.
bool OpenSettingsKey(reg::Key& key) {
    reg::Key software;
    if (reg::Key::Create(reg::Root::LocalMachine, "Software", software) != platform::ERROR_SUCCESS) return false;
    reg::Key maker;
    if (software.CreateSubKey("Quorrin", maker) != platform::ERROR_SUCCESS) return false;
    return maker.CreateSubKey("Licensing", key) == platform::ERROR_SUCCESS;
}

}  // namespace selvane::send
