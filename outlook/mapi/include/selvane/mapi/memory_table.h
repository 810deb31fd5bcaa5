// IMAPITable over rows kept in memory: attachment, recipient, contents and
// search-path tables of an in-memory store. Rows are copied in; QueryRows
// hands out the chosen columns of each row as its own MAPI block, with
// PT_ERROR / MAPI_E_NOT_FOUND for a column the row lacks.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::mapi {

class MemoryTable final : public IMAPITable {
public:
    // Asked before each table method with its name; a failure code makes
    // that call fail without effect.
    using FailureHook = std::function<HRESULT(std::string_view method)>;

    // A new, empty table with reference count 1.
    static MemoryTable* create();

    // Copies the row in. Until SetColumns is called a row shows all its
    // properties in their order.
    HRESULT addRow(const SPropValue* props, ULONG count);
    std::size_t rowCount() const { return rows_.size(); }
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags) override;
    HRESULT QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) override;
    HRESULT GetRowCount(ULONG ulFlags, ULONG* lpulCount) override;
    HRESULT SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) override;
    HRESULT QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) override;

private:
    struct Row {
        LPSPropValue props = nullptr;  // one MAPI block
        ULONG count = 0;
    };

    MemoryTable() = default;
    ~MemoryTable();
    HRESULT injectedFailure(std::string_view method) const;
    HRESULT copyRowOut(const Row& row, SRow& out) const;

    std::atomic<ULONG> refs_{1};
    std::vector<Row> rows_;
    std::vector<ULONG> columns_;
    bool columnsSet_ = false;
    std::size_t cursor_ = 0;
    FailureHook failureHook_;
};

}  // namespace selvane::mapi
