// MAPI memory: a buffer from MAPIAllocateBuffer owns every block later linked
// to it by MAPIAllocateMore; MAPIFreeBuffer on the first frees the whole chain.
#pragma once

#include "selvane/mapi/props.h"

SCODE MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer);
SCODE MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);
// Frees a buffer from MAPIAllocateBuffer and everything linked to it. Null is
// allowed. Returns 0.
ULONG MAPIFreeBuffer(LPVOID lpBuffer);

// Frees a row set whose rows each hold their own MAPIAllocateBuffer block,
// then the set itself. Null is allowed.
void FreeProws(LPSRowSet rows);
// The same for an address list.
void FreePadrlist(LPADRLIST list);

namespace selvane::mapi {

// Fault injection for tests: after `successes` more allocations succeed,
// allocations fail with MAPI_E_NOT_ENOUGH_MEMORY until reset. A negative
// value (the default) never fails.
void failAllocationsAfter(long successes);

// Number of MAPIAllocateBuffer chains not yet freed (leak checks in tests).
long liveAllocationChains();

}  // namespace selvane::mapi
