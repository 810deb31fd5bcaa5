/*
 * Checks ScDupPropset, which copies a property array through the given allocator. The first test
 * fills one value of each pointer-holding kind, copies it, and overwrites every source buffer. It
 * then expects the copy unchanged and held in a single allocation chain that one MAPIFreeBuffer
 * releases. The second test forces allocation failures at successive steps and expects an error, a
 * null result and no chain left alive.
 */
#include "selvane/mapi/prop_copy.h"
#include "selvane/mapi/objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using selvane::mapi::failAllocationsAfter;
using selvane::mapi::liveAllocationChains;

TEST(PropCopy, DuplicatesEveryPointedValue)
{
    char name[] = "Ann Example";
    BYTE entry[] = {0, 0, 0, 0, 1, 2, 3};
    char smtp[] = "SMTP:ann@example.org";
    char x500[] = "X500:/o=Example";
    LPSTR proxies[] = {smtp, x500};
    BYTE tagBytes[] = {9, 9};
    // The second binary has length 0 and a null pointer, and the copy must keep the length 0.
    SBinary tags[] = {{2, tagBytes}, {0, nullptr}};
    GUID guid = IID_IMessage;
    LONG longs[] = {4, 5, 6};

    SPropValue source[8]{};
    source[0].ulPropTag = PR_DISPLAY_NAME;
    source[0].Value.lpszA = name;
    source[1].ulPropTag = PR_ENTRYID;
    source[1].Value.bin = {sizeof entry, entry};
    source[2].ulPropTag = PR_EMS_AB_PROXY_ADDRESSES;
    source[2].Value.MVszA = {2, proxies};
    source[3].ulPropTag = PROP_TAG(PT_MV_BINARY, 0x6000);
    source[3].Value.MVbin = {2, tags};
    source[4].ulPropTag = PROP_TAG(PT_CLSID, 0x6001);
    source[4].Value.lpguid = &guid;
    source[5].ulPropTag = PROP_TAG(PT_MV_LONG, 0x6002);
    source[5].Value.MVl = {3, longs};
    source[6].ulPropTag = PR_OBJECT_TYPE;
    source[6].Value.l = MAPI_DISTLIST;
    source[7].ulPropTag = PR_ATTACH_LONG_FILENAME;
    source[7].Value.lpszA = nullptr;  // a null text copies as empty

    // The chain count is taken first, so the later checks are relative to whatever other tests
    // left alive.
    const long before = liveAllocationChains();
    LPSPropValue copy = nullptr;
    ASSERT_EQ(ScDupPropset(8, source, MAPIAllocateBuffer, &copy), S_OK);
    // Change every source value: the copy must not follow.
    std::memset(name, 'x', sizeof name - 1);
    entry[4] = 0xFF;
    smtp[0] = 's';
    tagBytes[0] = 0;
    guid.Data1 = 0;
    longs[0] = 0;

    EXPECT_STREQ(copy[0].Value.lpszA, "Ann Example");
    ASSERT_EQ(copy[1].Value.bin.cb, 7u);
    EXPECT_EQ(copy[1].Value.bin.lpb[4], 1);
    ASSERT_EQ(copy[2].Value.MVszA.cValues, 2u);
    EXPECT_STREQ(copy[2].Value.MVszA.lppszA[0], "SMTP:ann@example.org");
    EXPECT_STREQ(copy[2].Value.MVszA.lppszA[1], "X500:/o=Example");
    EXPECT_EQ(copy[3].Value.MVbin.lpbin[0].lpb[0], 9);
    EXPECT_EQ(copy[3].Value.MVbin.lpbin[1].cb, 0u);
    EXPECT_TRUE(*copy[4].Value.lpguid == IID_IMessage);
    EXPECT_EQ(copy[5].Value.MVl.lpl[0], 4);
    EXPECT_EQ(copy[6].Value.l, static_cast<LONG>(MAPI_DISTLIST));
    EXPECT_STREQ(copy[7].Value.lpszA, "");
    EXPECT_EQ(liveAllocationChains(), before + 1);  // one chain for everything
    MAPIFreeBuffer(copy);
    EXPECT_EQ(liveAllocationChains(), before);
}

TEST(PropCopy, AFailedAllocationLeavesNothingBehind)
{
    char a[] = "a";
    char b[] = "b";
    LPSTR texts[] = {a, b};
    SPropValue source[2]{};
    source[0].ulPropTag = PR_SUBJECT;
    source[0].Value.lpszA = a;
    source[1].ulPropTag = PR_EMS_AB_PROXY_ADDRESSES;
    source[1].Value.MVszA = {2, texts};
    const long before = liveAllocationChains();
    // The runs allow 0 to 3 allocations, and every run must still fail. The copy of the subject
    // plus two proxy strings therefore needs at least four allocations, and each run stops at a
    // different one.
    for (long successes = 0; successes < 4; ++successes) {
        failAllocationsAfter(successes);
        LPSPropValue copy = nullptr;
        EXPECT_EQ(ScDupPropset(2, source, MAPIAllocateBuffer, &copy), MAPI_E_NOT_ENOUGH_MEMORY) << successes;
        EXPECT_EQ(copy, nullptr);
    }
    failAllocationsAfter(-1);
    // After every failed run, no chain may stay alive: partial copies must have been released.
    EXPECT_EQ(liveAllocationChains(), before);
    LPSPropValue copy = nullptr;
    // A negative value count is refused with MAPI_E_INVALID_PARAMETER.
    EXPECT_EQ(ScDupPropset(-1, source, MAPIAllocateBuffer, &copy), MAPI_E_INVALID_PARAMETER);
}

}  // namespace
