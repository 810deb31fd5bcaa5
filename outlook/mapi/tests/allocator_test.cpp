/*
 * Tests the MAPI allocator's chain model, where a root block from MAPIAllocateBuffer owns the
 * blocks linked to it by MAPIAllocateMore and they are freed together. liveAllocationChains counts
 * outstanding roots, so tests compare it against the count taken at their start.
 * failAllocationsAfter injects allocation failures. Property lookup and the tag macros are checked
 * alongside.
 */
#include "selvane/mapi/allocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using selvane::mapi::failAllocationsAfter;
using selvane::mapi::liveAllocationChains;

class Allocator : public ::testing::Test {
protected:
    // Turns failure injection off after each test, so one test cannot leave later ones failing.
    void TearDown() override { failAllocationsAfter(-1); }
};

TEST_F(Allocator, FreeingTheRootFreesEveryLinkedBlock)
{
    const long before = liveAllocationChains();
    LPADRLIST list = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<void**>(&list)), S_OK);
    EXPECT_EQ(liveAllocationChains(), before + 1);
    list->cEntries = 1;
    LPSPropValue props = nullptr;
    ASSERT_EQ(MAPIAllocateMore(3 * sizeof(SPropValue), list, reinterpret_cast<void**>(&props)), S_OK);
    char* text = nullptr;
    // A block linked through another linked block still joins the root's chain.
    ASSERT_EQ(MAPIAllocateMore(6, props, reinterpret_cast<void**>(&text)), S_OK);
    std::memcpy(text, "SMTP:", 6);
    props[0].ulPropTag = PR_ADDRTYPE;
    props[0].Value.lpszA = text;
    list->aEntries[0] = ADRENTRY{0, 1, props};
    EXPECT_STREQ(list->aEntries[0].rgPropVals[0].Value.lpszA, "SMTP:");
    // Blocks are aligned for any value type.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(props) % alignof(std::max_align_t), 0u);

    // Freeing a linked block alone is refused (it stays owned by its root).
    EXPECT_EQ(MAPIFreeBuffer(props), 0u);
    EXPECT_EQ(liveAllocationChains(), before + 1);
    EXPECT_EQ(MAPIFreeBuffer(list), 0u);
    // Only freeing the root drops the count, and the props and text blocks go with it.
    EXPECT_EQ(liveAllocationChains(), before);
    EXPECT_EQ(MAPIFreeBuffer(nullptr), 0u);
}

TEST_F(Allocator, FreeHelpersReleaseEachRowBlock)
{
    const long before = liveAllocationChains();
    LPSRowSet rows = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(3)), reinterpret_cast<void**>(&rows)), S_OK);
    rows->cRows = 3;
    for (ULONG i = 0; i < 3; ++i) {
        rows->aRow[i] = SRow{0, 1, nullptr};
        ASSERT_EQ(MAPIAllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&rows->aRow[i].lpProps)), S_OK);
    }
    LPADRLIST list = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(2)), reinterpret_cast<void**>(&list)), S_OK);
    list->cEntries = 2;
    list->aEntries[0] = ADRENTRY{0, 0, nullptr};  // an entry without properties is allowed
    list->aEntries[1] = ADRENTRY{0, 1, nullptr};
    ASSERT_EQ(MAPIAllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&list->aEntries[1].rgPropVals)), S_OK);
    // There are six separate roots: the row set, its three row blocks, the address list and the
    // one entry that has properties.
    EXPECT_EQ(liveAllocationChains(), before + 6);
    FreeProws(rows);
    FreePadrlist(list);
    FreeProws(nullptr);
    FreePadrlist(nullptr);
    EXPECT_EQ(liveAllocationChains(), before);
}

TEST_F(Allocator, InjectedFailuresHitTheChosenAllocation)
{
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    // With 1, the first allocation succeeds and each later one fails until reset with -1,
    // including links to an existing root.
    failAllocationsAfter(1);
    ASSERT_EQ(MAPIAllocateBuffer(16, &first), S_OK);
    EXPECT_EQ(MAPIAllocateMore(16, first, &second), MAPI_E_NOT_ENOUGH_MEMORY);
    // A failed link leaves the output pointer null.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(MAPIAllocateBuffer(16, &third), MAPI_E_NOT_ENOUGH_MEMORY);
    failAllocationsAfter(-1);
    EXPECT_EQ(MAPIAllocateMore(16, first, &second), S_OK);
    MAPIFreeBuffer(first);
    // A null output pointer is refused with an invalid-parameter error.
    EXPECT_EQ(MAPIAllocateBuffer(16, nullptr), MAPI_E_INVALID_PARAMETER);
}

TEST(PropertyLookup, FindsByTagOrByIdentifierWhenTheTypeIsUnspecified)
{
    SPropValue props[3]{};
    props[0].ulPropTag = PR_DISPLAY_NAME;
    props[1].ulPropTag = CHANGE_PROP_TYPE(PR_EMAIL_ADDRESS, PT_ERROR);
    props[2].ulPropTag = PR_OBJECT_TYPE;
    EXPECT_EQ(PpropFindProp(props, 3, PR_OBJECT_TYPE), &props[2]);
    // The exact tag misses because the stored entry carries the error type.
    EXPECT_EQ(PpropFindProp(props, 3, PR_EMAIL_ADDRESS), nullptr);
    // With the unspecified type only the identifier is compared, so the error entry is found.
    EXPECT_EQ(PpropFindProp(props, 3, CHANGE_PROP_TYPE(PR_EMAIL_ADDRESS, PT_UNSPECIFIED)), &props[1]);
    // The count limits the search, so the third entry is not seen.
    EXPECT_EQ(PpropFindProp(props, 2, PR_OBJECT_TYPE), nullptr);
    EXPECT_EQ(PpropFindProp(nullptr, 0, PR_OBJECT_TYPE), nullptr);
    EXPECT_EQ(PROP_TAG(PT_MV_STRING8, 0x800F), PR_EMS_AB_PROXY_ADDRESSES);
    // The two attachment-data tags share an identifier and differ only in type.
    EXPECT_EQ(PROP_ID(PR_ATTACH_DATA_OBJ), PROP_ID(PR_ATTACH_DATA_BIN));
}

}  // namespace
