/*
 * Reads all rows of a MAPI table into one newly allocated row set. It optionally sets the columns,
 * rewinds the cursor and then fetches in batches of kBatchRows. Each batch's row structs are
 * copied into a vector while their property blocks stay allocated, and the batch header is freed.
 * At the end the rows move into a single SRowSet that is returned to the caller.
 */
#include <vector>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/objects.h"

namespace {

constexpr LONG kBatchRows = 50;

void freeRowProps(std::vector<SRow>& rows)
{
    for (SRow& row : rows) {
        MAPIFreeBuffer(row.lpProps);
    }
    rows.clear();
}

}  // namespace

HRESULT HrQueryAllRows(LPMAPITABLE lpTable, LPSPropTagArray lpPropTags, LPSRestriction lpRestriction,
                       LPSSortOrderSet lpSortOrderSet, LONG crowsMax, LPSRowSet* lppRows)
{
    if (lpTable == nullptr || lppRows == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lppRows = nullptr;
    // Restrictions and sort orders are refused; *lppRows is already null, so the caller gets no
    // result.
    if (lpRestriction != nullptr || lpSortOrderSet != nullptr) {
        return MAPI_E_NO_SUPPORT;
    }
    HRESULT hr = S_OK;
    if (lpPropTags != nullptr && FAILED(hr = lpTable->SetColumns(lpPropTags, 0))) {
        return hr;
    }
    // Rewinding makes the result independent of where the cursor was left.
    if (FAILED(hr = lpTable->SeekRow(BOOKMARK_BEGINNING, 0, nullptr))) {
        return hr;
    }

    std::vector<SRow> rows;
    for (;;) {
        LPSRowSet batch = nullptr;
        if (FAILED(hr = lpTable->QueryRows(kBatchRows, 0, &batch))) {
            freeRowProps(rows);
            return hr;
        }
        const ULONG count = batch == nullptr ? 0 : batch->cRows;
        for (ULONG i = 0; i < count; ++i) {
            rows.push_back(batch->aRow[i]);
        }
        MAPIFreeBuffer(batch);  // the rows' own blocks now belong to `rows`
        // An empty batch marks the end of the table; a null batch counts as empty.
        if (count == 0) {
            break;
        }
        // The limit is checked after each batch, so with crowsMax 100 a 150-row table fails after
        // the third batch of 50, while exactly 100 rows passes; zero or negative means no limit.
        if (crowsMax > 0 && rows.size() > static_cast<std::size_t>(crowsMax)) {
            freeRowProps(rows);
            return MAPI_E_TABLE_TOO_BIG;
        }
    }

    LPSRowSet all = nullptr;
    if (FAILED(hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(rows.size())),
                                       reinterpret_cast<void**>(&all)))) {
        // On this and the other failure paths each copied row's property block is freed, so no row
        // block is kept.
        freeRowProps(rows);
        return hr;
    }
    all->cRows = static_cast<ULONG>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        all->aRow[i] = rows[i];
    }
    *lppRows = all;
    return S_OK;
}
