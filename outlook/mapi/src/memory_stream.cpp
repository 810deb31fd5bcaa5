/*
 * An in-memory IStream over a byte vector that keeps a working copy, a last-committed copy and an
 * optional sink that Commit must satisfy before the working copy becomes the committed one. Read,
 * Write, Seek and CopyTo share one position. Write grows the vector, while Seek may move past the
 * end without growing it, and a Read from there returns zero bytes. Revert restores the committed
 * bytes and clamps the position. Each IStream method apart from QueryInterface, AddRef and Release
 * first asks an optional hook, keyed by method name, which can fail the call before anything
 * changes.
 */
#include "selvane/mapi/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace selvane::mapi {

namespace {

// Streams stay addressable with 32-bit counts and offsets.
constexpr ULONGLONG kMaxStreamSize = 0x7FFFFFFF;

}  // namespace

// Allocation failure yields nullptr instead of an exception, so callers must check the result.
MemoryStream* MemoryStream::create(std::vector<BYTE> contents, CommitSink sink, std::string name)
{
    return new (std::nothrow) MemoryStream(std::move(contents), std::move(sink), std::move(name));
}

MemoryStream::MemoryStream(std::vector<BYTE> contents, CommitSink sink, std::string name)
    : data_(std::move(contents)), committed_(data_), sink_(std::move(sink)), name_(std::move(name))
{
}

HRESULT MemoryStream::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    // IUnknown and IStream are answered with the same pointer, and each success adds a reference.
    if (riid == IID_IUnknown || riid == IID_IStream) {
        *ppvObject = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG MemoryStream::AddRef() { return ++refs_; }

ULONG MemoryStream::Release()
{
    const ULONG left = --refs_;
    // The object deletes itself here, so nothing may touch it after the last Release.
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT MemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    // The count is zeroed before any early return, so a failed call reports zero bytes read.
    if (pcbRead != nullptr) {
        *pcbRead = 0;
    }
    if (const HRESULT hr = injectedFailure("Read"); FAILED(hr)) {
        return hr;
    }
    if (pv == nullptr && cb != 0) {
        return STG_E_INVALIDPOINTER;
    }
    // After a Seek past the end the position exceeds the size, so nothing is available and Read
    // succeeds with zero bytes. With size 10, position 7 and cb 8, the count is 3 and the position
    // becomes 10.
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t count = std::min<std::size_t>(cb, available);
    if (count != 0) {
        std::memcpy(pv, data_.data() + position_, count);
    }
    position_ += count;
    if (pcbRead != nullptr) {
        *pcbRead = static_cast<ULONG>(count);
    }
    return S_OK;
}

HRESULT MemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pcbWritten != nullptr) {
        *pcbWritten = 0;
    }
    if (const HRESULT hr = injectedFailure("Write"); FAILED(hr)) {
        return hr;
    }
    if (pv == nullptr && cb != 0) {
        return STG_E_INVALIDPOINTER;
    }
    // A zero-byte write returns before any resize, so it never extends the stream up to a position
    // past the end.
    if (cb == 0) {
        return S_OK;
    }
    // The sum is taken in 64 bits. Position 0x7FFFFFF0 plus cb 0x20 exceeds the limit, so the call
    // fails with STG_E_MEDIUMFULL and nothing is written.
    const ULONGLONG end = static_cast<ULONGLONG>(position_) + cb;
    if (end > kMaxStreamSize) {
        return STG_E_MEDIUMFULL;
    }
    try {
        // Writing beyond the end, for example after a Seek past it, zero-fills the gap through
        // resize.
        if (end > data_.size()) {
            data_.resize(static_cast<std::size_t>(end));
        }
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    std::memcpy(data_.data() + position_, pv, cb);
    position_ = static_cast<std::size_t>(end);
    if (pcbWritten != nullptr) {
        *pcbWritten = cb;
    }
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    if (const HRESULT hr = injectedFailure("Seek"); FAILED(hr)) {
        return hr;
    }
    LONGLONG base = 0;
    switch (dwOrigin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
    case STREAM_SEEK_END: base = static_cast<LONGLONG>(data_.size()); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    const LONGLONG move = dlibMove.QuadPart;
    // The result must stay within 0..kMaxStreamSize. STREAM_SEEK_END with move -150 on a 100-byte
    // stream gives -50, which is rejected with the position unchanged.
    if ((move < 0 && base + move < 0) || (move > 0 && move > static_cast<LONGLONG>(kMaxStreamSize) - base)) {
        return STG_E_INVALIDFUNCTION;
    }
    position_ = static_cast<std::size_t>(base + move);
    if (plibNewPosition != nullptr) {
        plibNewPosition->QuadPart = position_;
    }
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER libNewSize)
{
    if (const HRESULT hr = injectedFailure("SetSize"); FAILED(hr)) {
        return hr;
    }
    // SetSize leaves the position alone, so shrinking can leave it past the new end. Read and
    // CopyTo then see zero bytes available.
    if (libNewSize.QuadPart > kMaxStreamSize) {
        return STG_E_MEDIUMFULL;
    }
    try {
        data_.resize(static_cast<std::size_t>(libNewSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                             ULARGE_INTEGER* pcbWritten)
{
    if (pcbRead != nullptr) {
        pcbRead->QuadPart = 0;
    }
    if (pcbWritten != nullptr) {
        pcbWritten->QuadPart = 0;
    }
    if (const HRESULT hr = injectedFailure("CopyTo"); FAILED(hr)) {
        return hr;
    }
    if (pstm == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t count =
        static_cast<std::size_t>(std::min<ULONGLONG>(cb.QuadPart, static_cast<ULONGLONG>(available)));
    // Copy out first: the target may be this very stream.
    std::vector<BYTE> chunk(data_.begin() + static_cast<std::ptrdiff_t>(position_),
                            data_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
    // The source position advances by the bytes taken even if the target's Write then fails or
    // writes fewer.
    position_ += count;
    if (pcbRead != nullptr) {
        pcbRead->QuadPart = count;
    }
    ULONG written = 0;
    const HRESULT hr = pstm->Write(chunk.data(), static_cast<ULONG>(count), &written);
    if (pcbWritten != nullptr) {
        pcbWritten->QuadPart = written;
    }
    return hr;
}

// Commit flags are ignored. If the sink fails, committed_ keeps the old bytes and data_ keeps the
// new ones, so a later Commit can retry.
HRESULT MemoryStream::Commit(DWORD)
{
    if (const HRESULT hr = injectedFailure("Commit"); FAILED(hr)) {
        return hr;
    }
    if (sink_) {
        const HRESULT hr = sink_(data_);
        if (FAILED(hr)) {
            return hr;
        }
    }
    committed_ = data_;
    return S_OK;
}

HRESULT MemoryStream::Revert()
{
    if (const HRESULT hr = injectedFailure("Revert"); FAILED(hr)) {
        return hr;
    }
    data_ = committed_;
    // The restored contents may be shorter, so the position is clamped to the new size.
    position_ = std::min(position_, data_.size());
    return S_OK;
}

HRESULT MemoryStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    if (const HRESULT hr = injectedFailure("Stat"); FAILED(hr)) {
        return hr;
    }
    if (pstatstg == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    // Only type, size and mode are filled; times and other fields stay zero.
    pstatstg->cbSize.QuadPart = data_.size();
    pstatstg->grfMode = STGM_READWRITE;
    if ((grfStatFlag & STATFLAG_NONAME) == 0) {
        // The name goes into a CoTaskMemAlloc block that the caller owns and frees with
        // CoTaskMemFree. STATFLAG_NONAME skips it, leaving pwcsName null.
        auto* name = static_cast<char*>(CoTaskMemAlloc(name_.size() + 1));
        if (name == nullptr) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        std::memcpy(name, name_.c_str(), name_.size() + 1);
        pstatstg->pwcsName = name;
    }
    return S_OK;
}

HRESULT MemoryStream::injectedFailure(std::string_view method) const
{
    // When no hook is set, every method proceeds.
    return failureHook_ ? failureHook_(method) : S_OK;
}

// Reads any IStream from its current position, 8 KiB per call, until a Read reports zero bytes. If
// a Read fails, out keeps what earlier calls appended.
HRESULT readWholeStream(IStream* stream, std::vector<BYTE>& out)
{
    out.clear();
    if (stream == nullptr) {
        return E_POINTER;
    }
    BYTE buffer[8192];
    for (;;) {
        ULONG got = 0;
        const HRESULT hr = stream->Read(buffer, sizeof buffer, &got);
        if (FAILED(hr)) {
            return hr;
        }
        if (got == 0) {
            return S_OK;
        }
        out.insert(out.end(), buffer, buffer + got);
    }
}

}  // namespace selvane::mapi
