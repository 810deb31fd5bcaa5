// IStream over a byte vector in memory. Commit hands the contents to an
// optional sink (a property stream stores its value there); Revert goes back
// to the contents of the last commit.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/mapi/stream.h"

namespace selvane::mapi {

class MemoryStream final : public IStream {
public:
    using CommitSink = std::function<HRESULT(const std::vector<BYTE>&)>;
    // Asked before each stream method runs, with the method's name ("Read",
    // "Write", "Seek", "SetSize", "CopyTo", "Commit", "Revert", "Stat"); a
    // failure code makes that call fail without effect. For tests that need
    // a failing store.
    using FailureHook = std::function<HRESULT(std::string_view method)>;

    // A new stream with reference count 1.
    static MemoryStream* create(std::vector<BYTE> contents = {}, CommitSink sink = {},
                                std::string name = {});

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

    const std::vector<BYTE>& contents() const { return data_; }
    std::size_t position() const { return position_; }

private:
    MemoryStream(std::vector<BYTE> contents, CommitSink sink, std::string name);
    ~MemoryStream() = default;
    HRESULT injectedFailure(std::string_view method) const;

    std::atomic<ULONG> refs_{1};
    std::vector<BYTE> data_;
    std::vector<BYTE> committed_;
    std::size_t position_ = 0;
    CommitSink sink_;
    FailureHook failureHook_;
    std::string name_;
};

// Reads a stream from its current position to its end.
HRESULT readWholeStream(IStream* stream, std::vector<BYTE>& out);

}  // namespace selvane::mapi
