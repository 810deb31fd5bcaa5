/*
 * An in-memory IMAPITable whose rows are deep copies made by addRow. Each row's property block is
 * owned by the table and freed in its destructor. SeekRow and QueryRows share one cursor, and
 * QueryRows returns copies from the cursor onward and advances it. After SetColumns, each returned
 * row holds exactly those columns, looked up by tag, with a PT_ERROR placeholder where a row lacks
 * one. Before SetColumns, rows come back with their own stored properties. An optional hook can
 * fail most methods by name, as in MemoryStream.
 */
#include "selvane/mapi/memory_table.h"

#include <algorithm>
#include <new>

#include "selvane/mapi/prop_copy.h"

namespace selvane::mapi {

namespace {

// A column asks for a property by its tag; a column of unspecified type
// takes the property with that identifier whatever its type.
const SPropValue* findColumn(const SPropValue* props, ULONG count, ULONG column)
{
    // The const_cast only satisfies PpropFindProp's signature; it reads the array and does not
    // change it.
    return PpropFindProp(const_cast<LPSPropValue>(props), count, column);
}

}  // namespace

MemoryTable* MemoryTable::create() { return new (std::nothrow) MemoryTable(); }

MemoryTable::~MemoryTable()
{
    // Each row is one MAPIAllocateBuffer block with its strings and binaries chained to it, so one
    // free releases the whole row.
    for (Row& row : rows_) {
        MAPIFreeBuffer(row.props);
    }
}

HRESULT MemoryTable::injectedFailure(std::string_view method) const
{
    return failureHook_ ? failureHook_(method) : S_OK;
}

HRESULT MemoryTable::addRow(const SPropValue* props, ULONG count)
{
    Row row;
    // ScDupPropset allocates even for zero properties, so every stored row has a block for the
    // destructor to free.
    const HRESULT hr = ScDupPropset(static_cast<int>(count), const_cast<LPSPropValue>(props),
                                    MAPIAllocateBuffer, &row.props);
    if (FAILED(hr)) {
        return hr;
    }
    row.count = count;
    // If push_back throws, the copy is freed here, because no row owns it yet.
    try {
        rows_.push_back(row);
    } catch (const std::bad_alloc&) {
        MAPIFreeBuffer(row.props);
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

HRESULT MemoryTable::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IMAPITable) {
        *ppvObject = static_cast<IMAPITable*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG MemoryTable::AddRef() { return ++refs_; }

ULONG MemoryTable::Release()
{
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT MemoryTable::SetColumns(LPSPropTagArray lpPropTagArray, ULONG)
{
    if (const HRESULT hr = injectedFailure("SetColumns"); FAILED(hr)) {
        return hr;
    }
    if (lpPropTagArray == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    // The new columns replace any earlier ones and the flags are ignored. An empty array sets
    // columnsSet_, so every later row comes back with zero columns.
    columns_.assign(lpPropTagArray->aulPropTag, lpPropTagArray->aulPropTag + lpPropTagArray->cValues);
    columnsSet_ = true;
    return S_OK;
}

HRESULT MemoryTable::QueryColumns(ULONG, LPSPropTagArray* lpPropTagArray)
{
    if (const HRESULT hr = injectedFailure("QueryColumns"); FAILED(hr)) {
        return hr;
    }
    if (lpPropTagArray == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    std::vector<ULONG> tags = columns_;
    // Rows {A,B} and {B,C} yield A, B, C in that order.
    if (!columnsSet_) {
        // Every tag some row holds, in order of first appearance.
        for (const Row& row : rows_) {
            for (ULONG i = 0; i < row.count; ++i) {
                if (std::find(tags.begin(), tags.end(), row.props[i].ulPropTag) == tags.end()) {
                    tags.push_back(row.props[i].ulPropTag);
                }
            }
        }
    }
    LPSPropTagArray out = nullptr;
    // The caller frees the returned array with MAPIFreeBuffer.
    const HRESULT hr =
        MAPIAllocateBuffer(static_cast<ULONG>(CbNewSPropTagArray(tags.size())), reinterpret_cast<LPVOID*>(&out));
    if (FAILED(hr)) {
        return hr;
    }
    out->cValues = static_cast<ULONG>(tags.size());
    std::copy(tags.begin(), tags.end(), out->aulPropTag);
    *lpPropTagArray = out;
    return S_OK;
}

HRESULT MemoryTable::GetRowCount(ULONG, ULONG* lpulCount)
{
    if (const HRESULT hr = injectedFailure("GetRowCount"); FAILED(hr)) {
        return hr;
    }
    if (lpulCount == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lpulCount = static_cast<ULONG>(rows_.size());
    return S_OK;
}

HRESULT MemoryTable::SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought)
{
    if (const HRESULT hr = injectedFailure("SeekRow"); FAILED(hr)) {
        return hr;
    }
    long long base = 0;
    switch (bkOrigin) {
    case BOOKMARK_BEGINNING: base = 0; break;
    case BOOKMARK_CURRENT: base = static_cast<long long>(cursor_); break;
    case BOOKMARK_END: base = static_cast<long long>(rows_.size()); break;
    default: return MAPI_E_INVALID_PARAMETER;
    }
    // The target is clamped to 0..row count. With 5 rows and cursor 3, a move of +4 lands on 5 and
    // reports 2 sought. From the same cursor, -10 lands on 0 and reports -3.
    const long long target = std::clamp<long long>(base + lRowCount, 0, static_cast<long long>(rows_.size()));
    cursor_ = static_cast<std::size_t>(target);
    if (lplRowsSought != nullptr) {
        *lplRowsSought = static_cast<LONG>(target - base);
    }
    return S_OK;
}

HRESULT MemoryTable::copyRowOut(const Row& row, SRow& out) const
{
    const std::size_t columns = columnsSet_ ? columns_.size() : row.count;
    LPSPropValue props = nullptr;
    // At least one SPropValue is allocated, so a zero-column row still has a block that FreeProws
    // can release.
    HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(std::max<std::size_t>(columns, 1) * sizeof(SPropValue)),
                                    reinterpret_cast<LPVOID*>(&props));
    if (FAILED(hr)) {
        return hr;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        const SPropValue* value = columnsSet_ ? findColumn(row.props, row.count, columns_[c]) : &row.props[c];
        if (value == nullptr) {
            // Only reached with columnsSet_, since stored rows never yield null. The column's
            // identifier is kept with type PT_ERROR.
            props[c].ulPropTag = CHANGE_PROP_TYPE(columns_[c], PT_ERROR);
            props[c].Value.err = MAPI_E_NOT_FOUND;
            continue;
        }
        // Copied strings and binaries are chained to props, so freeing props on failure also
        // releases the columns copied before.
        if (FAILED(hr = PropCopyMore(&props[c], const_cast<LPSPropValue>(value), MAPIAllocateMore, props))) {
            MAPIFreeBuffer(props);
            return hr;
        }
    }
    out = SRow{0, static_cast<ULONG>(columns), props};
    return S_OK;
}

HRESULT MemoryTable::QueryRows(LONG lRowCount, ULONG, LPSRowSet* lppRows)
{
    // The output is cleared before the hook runs, so any failure leaves the caller no stale
    // pointer.
    if (lppRows == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lppRows = nullptr;
    if (const HRESULT hr = injectedFailure("QueryRows"); FAILED(hr)) {
        return hr;
    }
    if (lRowCount < 0) {
        return MAPI_E_NO_SUPPORT;  // reading backwards is not needed here
    }
    // cursor_ never exceeds the row count: SeekRow clamps it, this step advances by at most what
    // remains, and rows are only ever added. The subtraction therefore cannot wrap.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(lRowCount), rows_.size() - cursor_);
    LPSRowSet set = nullptr;
    HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(count)), reinterpret_cast<LPVOID*>(&set));
    if (FAILED(hr)) {
        return hr;
    }
    // cRows counts only completed rows, so FreeProws on failure frees exactly those.
    set->cRows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (FAILED(hr = copyRowOut(rows_[cursor_ + i], set->aRow[i]))) {
            FreeProws(set);
            return hr;
        }
        ++set->cRows;
    }
    // The cursor moves only when every requested row has been copied.
    cursor_ += count;
    *lppRows = set;
    return S_OK;
}

}  // namespace selvane::mapi
