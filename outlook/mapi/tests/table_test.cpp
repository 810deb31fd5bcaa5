/*
 * Checks HrQueryAllRows against a MemoryTable of attachment-like rows. It must read every row from
 * the top whatever the cursor position, apply the given columns, and return an empty set for an
 * empty table. On any failure it must return the error with the row set null. liveAllocationChains
 * confirms that nothing stays allocated either way.
 */
#include <gtest/gtest.h>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_table.h"

namespace {

using selvane::mapi::ComPtr;
using selvane::mapi::liveAllocationChains;
using selvane::mapi::MemoryTable;

// Row i holds PR_ATTACH_NUM i, so each returned row shows its own position.
ComPtr<MemoryTable> tableOf(int rows)
{
    ComPtr<MemoryTable> table(MemoryTable::create());
    for (int i = 0; i < rows; ++i) {
        SPropValue props[2]{};
        props[0].ulPropTag = PR_ATTACH_NUM;
        props[0].Value.l = i;
        props[1].ulPropTag = PR_ATTACH_METHOD;
        props[1].Value.l = ATTACH_BY_VALUE;
        EXPECT_EQ(table->addRow(props, 2), S_OK);
    }
    return table;
}

TEST(QueryAllRows, ReadsEveryRowFromTheTopWithTheAskedColumns)
{
    const long before = liveAllocationChains();
    {
        auto table = tableOf(123);  // more rows than one batch
        // The cursor is moved off the top first, to show that every row is still read from the
        // beginning.
        ASSERT_EQ(table->SeekRow(BOOKMARK_BEGINNING, 7, nullptr), S_OK);
        SizedSPropTagArray<2> columns{2, {PR_ATTACH_NUM, PR_RENDERING_POSITION}};
        LPSRowSet rows = nullptr;
        ASSERT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
        ASSERT_EQ(rows->cRows, 123u);
        for (ULONG i = 0; i < rows->cRows; ++i) {
            ASSERT_EQ(rows->aRow[i].cValues, 2u);
            EXPECT_EQ(rows->aRow[i].lpProps[0].Value.l, static_cast<LONG>(i));
            // No row has PR_RENDERING_POSITION, so that column comes back as a PT_ERROR value.
            EXPECT_EQ(PROP_TYPE(rows->aRow[i].lpProps[1].ulPropTag), PT_ERROR);
        }
        FreeProws(rows);

        auto empty = tableOf(0);
        ASSERT_EQ(HrQueryAllRows(empty.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
        // An empty table still yields an allocated set with zero rows, not a null pointer.
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->cRows, 0u);
        FreeProws(rows);
    }
    EXPECT_EQ(liveAllocationChains(), before);
}

TEST(QueryAllRows, FailuresLeaveNothingAllocated)
{
    const long before = liveAllocationChains();
    {
        auto table = tableOf(80);
        SizedSPropTagArray<1> columns{1, {PR_ATTACH_NUM}};
        LPSRowSet rows = reinterpret_cast<LPSRowSet>(&columns);  // must come back null

        // A maximum of 79 rows against the 80 present fails with MAPI_E_TABLE_TOO_BIG.
        EXPECT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 79, &rows),
                  MAPI_E_TABLE_TOO_BIG);
        EXPECT_EQ(rows, nullptr);

        // The second batch fails after the first was read.
        int calls = 0;
        // Only the second QueryRows call fails, after the first batch was already returned. The
        // leak check at the end shows that this batch is freed.
        table->setFailureHook([&](std::string_view method) {
            return method == "QueryRows" && ++calls == 2 ? MAPI_E_CALL_FAILED : S_OK;
        });
        EXPECT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), MAPI_E_CALL_FAILED);
        EXPECT_EQ(rows, nullptr);

        // A failing SetColumns is passed through with its own error code.
        table->setFailureHook([](std::string_view method) {
            return method == "SetColumns" ? MAPI_E_BUSY : S_OK;
        });
        EXPECT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), MAPI_E_BUSY);

        int dummy = 0;
        // A non-null restriction is refused with MAPI_E_NO_SUPPORT.
        EXPECT_EQ(HrQueryAllRows(table.get(), nullptr, reinterpret_cast<LPSRestriction>(&dummy), nullptr, 0, &rows),
                  MAPI_E_NO_SUPPORT);
        EXPECT_EQ(HrQueryAllRows(nullptr, nullptr, nullptr, nullptr, 0, &rows), MAPI_E_INVALID_PARAMETER);
    }
    EXPECT_EQ(liveAllocationChains(), before);
}

}  // namespace
