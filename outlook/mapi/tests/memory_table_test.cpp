/*
 * Checks MemoryTable, an in-memory table whose rows are added as property arrays and then read
 * through QueryRows, QueryColumns, SetColumns, SeekRow and GetRowCount. Each test builds a fresh
 * table and adds rows with addRecipient. It then checks how columns select and order a row's
 * values, how a missing column comes back as a PT_ERROR value, and how the cursor moves and stops
 * at both ends.
 */
#include "selvane/mapi/memory_table.h"

#include <gtest/gtest.h>

#include <string>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace {

using selvane::mapi::ComPtr;
using selvane::mapi::MemoryTable;

// A recipient row as a message's recipient table holds it.
HRESULT addRecipient(MemoryTable& table, LONG rowId, const char* name, const char* address)
{
    SPropValue props[3]{};
    props[0].ulPropTag = PR_ROWID;
    props[0].Value.l = rowId;
    props[1].ulPropTag = PR_DISPLAY_NAME;
    props[1].Value.lpszA = const_cast<char*>(name);
    props[2].ulPropTag = PR_EMAIL_ADDRESS;
    props[2].Value.lpszA = const_cast<char*>(address);
    // A null address drops the email property and leaves a two-value row. PR_ROWID is always the
    // first value, so the tests can tell which row they read.
    return table.addRow(props, address == nullptr ? 2 : 3);
}

TEST(MemoryTable, ColumnsPickAndOrderEachRowsProperties)
{
    ComPtr<MemoryTable> table(MemoryTable::create());
    std::string name = "Ann";
    ASSERT_EQ(addRecipient(*table, 10, name.c_str(), "ann@example.org"), S_OK);
    name = "changed";  // rows are copies
    ASSERT_EQ(addRecipient(*table, 11, "Group", nullptr), S_OK);

    // Without columns a row shows what it holds.
    LPSRowSet rows = nullptr;
    // The call asks for 10 rows while only 2 exist, so the set holds 2. Each row has as many
    // values as it was given: 3 for the first and 2 for the second.
    ASSERT_EQ(table->QueryRows(10, 0, &rows), S_OK);
    ASSERT_EQ(rows->cRows, 2u);
    EXPECT_EQ(rows->aRow[0].cValues, 3u);
    EXPECT_STREQ(rows->aRow[0].lpProps[1].Value.lpszA, "Ann");
    EXPECT_EQ(rows->aRow[1].cValues, 2u);
    FreeProws(rows);

    LPSPropTagArray all = nullptr;
    // Before any SetColumns call, the table reports 3 columns for these rows, the number of values
    // in the fuller row.
    ASSERT_EQ(table->QueryColumns(0, &all), S_OK);
    EXPECT_EQ(all->cValues, 3u);
    MAPIFreeBuffer(all);

    // PT_UNSPECIFIED matches the display name whatever its type, and the returned value carries
    // the row's real PR_DISPLAY_NAME tag.
    SizedSPropTagArray<3> columns{3, {PR_EMAIL_ADDRESS, PR_ROWID, CHANGE_PROP_TYPE(PR_DISPLAY_NAME, PT_UNSPECIFIED)}};
    ASSERT_EQ(table->SetColumns(AsTagArray(columns), 0), S_OK);
    // The earlier QueryRows left the cursor past the last row, so the cursor goes back to the top
    // to make the next read start at row id 10.
    ASSERT_EQ(table->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    ASSERT_EQ(rows->cRows, 1u);
    EXPECT_STREQ(rows->aRow[0].lpProps[0].Value.lpszA, "ann@example.org");
    EXPECT_EQ(rows->aRow[0].lpProps[1].Value.l, 10);
    EXPECT_EQ(rows->aRow[0].lpProps[2].ulPropTag, PR_DISPLAY_NAME);
    FreeProws(rows);
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    // The second row has no email address, so its first column comes back typed PT_ERROR with
    // MAPI_E_NOT_FOUND as its value; the call itself still succeeds.
    EXPECT_EQ(rows->aRow[0].lpProps[0].ulPropTag, CHANGE_PROP_TYPE(PR_EMAIL_ADDRESS, PT_ERROR));
    EXPECT_EQ(rows->aRow[0].lpProps[0].Value.err, MAPI_E_NOT_FOUND);
    FreeProws(rows);
    // At the end: an empty set, not an error.
    ASSERT_EQ(table->QueryRows(5, 0, &rows), S_OK);
    EXPECT_EQ(rows->cRows, 0u);
    FreeProws(rows);
}

TEST(MemoryTable, SeekingCountsAndStopsAtTheEnds)
{
    ComPtr<MemoryTable> table(MemoryTable::create());
    for (LONG i = 0; i < 5; ++i) {
        ASSERT_EQ(addRecipient(*table, i, "x", "x@example.org"), S_OK);
    }
    // Each case seeks from origin by move and gives the count the table reports as moved, plus the
    // row id read next; an empty read is compared as 5.
    struct Case {
        BOOKMARK origin;
        LONG move;
        LONG sought;
        ULONG nextRowId;
    };
    // Trace: each case starts where the previous one landed. +2 reaches row 2; +1 reaches row 3;
    // -10 stops at row 0, a move of only -3; END-1 is row 4; BEGINNING+9 stops at 5, past the last
    // row.
    const Case cases[] = {
        {BOOKMARK_BEGINNING, 2, 2, 2},
        {BOOKMARK_CURRENT, 1, 1, 3},
        {BOOKMARK_CURRENT, -10, -3, 0},
        {BOOKMARK_END, -1, -1, 4},
        {BOOKMARK_BEGINNING, 9, 5, 5},  // 5: past the last row
    };
    for (const auto& c : cases) {
        LONG sought = 0;
        ASSERT_EQ(table->SeekRow(c.origin, c.move, &sought), S_OK);
        EXPECT_EQ(sought, c.sought);
        LPSRowSet rows = nullptr;
        ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
        const bool gotRow = rows->cRows == 1;
        EXPECT_EQ(gotRow ? static_cast<ULONG>(rows->aRow[0].lpProps[0].Value.l) : 5u, c.nextRowId);
        FreeProws(rows);
        // Step back over the row just read, so the next seek from the
        // current row starts where this one landed.
        table->SeekRow(BOOKMARK_CURRENT, gotRow ? -1 : 0, nullptr);
    }
    ULONG count = 0;
    ASSERT_EQ(table->GetRowCount(0, &count), S_OK);
    EXPECT_EQ(count, 5u);
    // An origin of 7 matches none of the bookmarks and is refused with MAPI_E_INVALID_PARAMETER.
    EXPECT_EQ(table->SeekRow(7, 0, nullptr), MAPI_E_INVALID_PARAMETER);
}

}  // namespace
