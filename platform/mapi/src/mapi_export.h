#pragma once

// Marks the Simple MAPI entry points a library exports; everything else in
// such a library stays hidden.
#define SELVANE_MAPI_EXPORT extern "C" __attribute__((visibility("default")))
