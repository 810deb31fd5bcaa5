// Deep copies of property values into MAPI memory: what an object does when
// it hands out its properties (GetProps, table rows, address entries).
#pragma once

#include "selvane/mapi/allocator.h"

using ALLOCATEBUFFER = SCODE(ULONG cbSize, LPVOID* lppBuffer);
using ALLOCATEMORE = SCODE(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);
using LPALLOCATEBUFFER = ALLOCATEBUFFER*;
using LPALLOCATEMORE = ALLOCATEMORE*;

// Copies one value; whatever it points to (text, bytes, GUID, arrays) is
// allocated with lpfAllocMore linked to lpvObject.
SCODE PropCopyMore(LPSPropValue lpSPropValueDest, LPSPropValue lpSPropValueSrc, LPALLOCATEMORE lpfAllocMore,
                   LPVOID lpvObject);

// Copies an array of values into one new chain: the array from
// lpAllocateBuffer (MAPIAllocateBuffer or one that shares its chains),
// everything it points to linked to it with MAPIAllocateMore. Free it with
// MAPIFreeBuffer.
SCODE ScDupPropset(int cValues, LPSPropValue lpPropArray, LPALLOCATEBUFFER lpAllocateBuffer,
                   LPSPropValue* lppPropArray);
