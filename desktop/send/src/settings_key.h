// The key that holds the send dialog's settings.
#pragma once

#include "selvane/platform/registry.h"

namespace selvane::send {

// Opens HKEY_LOCAL_MACHINE "Software\Quorrin\Licensing" one level at a time,
// creating each level that is missing. False when any level cannot be had.
bool OpenSettingsKey(platform::registry::Key& key);

}  // namespace selvane::send
