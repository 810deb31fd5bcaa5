#pragma once

#include <functional>

#include "hive.h"
#include "selvane/platform/registry.h"

namespace selvane::platform::registry {

// Reads the current content of a hive file. A missing file is an empty hive;
// a damaged one is reported on stderr, renamed aside and read as empty.
long ReadHive(Root root, Hive& hive);

// Runs `change` on the hive while holding the hive's lock against other
// processes, and writes the result back atomically when `change` returns
// ERROR_SUCCESS and sets its `changed` flag.
long UpdateHive(Root root, const std::function<long(Hive& hive, bool& changed)>& change);

}  // namespace selvane::platform::registry
