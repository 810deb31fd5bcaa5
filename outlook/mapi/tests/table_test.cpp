#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using selvane::mapi::liveAllocationChains;
using selvane::mapi::testing::FakeTable;

FakeTable* tableOf(int rows)
{
    auto* table = new FakeTable;
    for (int i = 0; i < rows; ++i) {
        table->rows.push_back({{PR_ATTACH_NUM, i}, {PR_ATTACH_METHOD, ATTACH_BY_VALUE}});
    }
    return table;
}

TEST(QueryAllRows, ReadsEveryRowAcrossBatchesWithTheAskedColumns)
{
    const long before = liveAllocationChains();
    FakeTable* table = tableOf(123);
    table->cursor = 7;  // reading starts from the top whatever the position
    SizedSPropTagArray<2> columns{2, {PR_ATTACH_NUM, PR_RENDERING_POSITION}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table, AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    ASSERT_EQ(rows->cRows, 123u);
    for (ULONG i = 0; i < rows->cRows; ++i) {
        ASSERT_EQ(rows->aRow[i].cValues, 2u);
        EXPECT_EQ(rows->aRow[i].lpProps[0].Value.l, static_cast<LONG>(i));
        EXPECT_EQ(PROP_TYPE(rows->aRow[i].lpProps[1].ulPropTag), PT_ERROR);
    }
    FreeProws(rows);
    table->Release();
    EXPECT_EQ(liveAllocationChains(), before);
}

TEST(QueryAllRows, FailuresLeaveNothingAllocated)
{
    const long before = liveAllocationChains();
    FakeTable* table = tableOf(80);
    SizedSPropTagArray<1> columns{1, {PR_ATTACH_NUM}};
    LPSRowSet rows = reinterpret_cast<LPSRowSet>(&columns);  // must be reset to null

    EXPECT_EQ(HrQueryAllRows(table, AsTagArray(columns), nullptr, nullptr, 79, &rows), MAPI_E_TABLE_TOO_BIG);
    EXPECT_EQ(rows, nullptr);

    table->failQueryRowsAt = MAPI_E_CALL_FAILED;
    EXPECT_EQ(HrQueryAllRows(table, AsTagArray(columns), nullptr, nullptr, 0, &rows), MAPI_E_CALL_FAILED);
    EXPECT_EQ(rows, nullptr);

    int dummy = 0;
    EXPECT_EQ(HrQueryAllRows(table, nullptr, reinterpret_cast<LPSRestriction>(&dummy), nullptr, 0, &rows),
              MAPI_E_NO_SUPPORT);
    EXPECT_EQ(HrQueryAllRows(nullptr, nullptr, nullptr, nullptr, 0, &rows), MAPI_E_INVALID_PARAMETER);
    table->Release();
    EXPECT_EQ(liveAllocationChains(), before);
}

TEST(QueryAllRows, EmptyTableGivesAnEmptySet)
{
    FakeTable* table = tableOf(0);
    SizedSPropTagArray<1> columns{1, {PR_ATTACH_NUM}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table, AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->cRows, 0u);
    FreeProws(rows);
    table->Release();
}

}  // namespace
