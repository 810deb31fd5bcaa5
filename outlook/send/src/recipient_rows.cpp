/*
 * Gives ADRLIST entries and SRowSet rows one view, RecipientRow, which points into the MAPI
 * buffers without copying them. The rows stay valid only while their source list or row set lives.
 * FindProp and FindString search one row's values in order by exact tag.
 */
#include "recipient_rows.h"

namespace selvane::mailsend {

std::vector<RecipientRow> RowsOf(const ADRLIST& list) {
    std::vector<RecipientRow> rows;
    for (ULONG i = 0; i < list.cEntries; ++i) rows.push_back({list.aEntries[i].cValues, list.aEntries[i].rgPropVals});
    return rows;
}

std::vector<RecipientRow> RowsOf(const SRowSet& set) {
    std::vector<RecipientRow> rows;
    for (ULONG i = 0; i < set.cRows; ++i) rows.push_back({set.aRow[i].cValues, set.aRow[i].lpProps});
    return rows;
}

const SPropValue* FindProp(const RecipientRow& row, ULONG tag) {
    if (row.props == nullptr) return nullptr;
    for (ULONG i = 0; i < row.count; ++i) {
        if (row.props[i].ulPropTag == tag) return &row.props[i];
    }
    return nullptr;
}

std::optional<std::string> FindString(const RecipientRow& row, ULONG tag) {
    const SPropValue* value = FindProp(row, tag);
    // A value that is present but holds a null string pointer is treated as absent.
    if (value == nullptr || value->Value.lpszA == nullptr) return std::nullopt;
    return std::string(value->Value.lpszA);
}

}  // namespace selvane::mailsend
