// WrapCompressedRTFStream: the decompressed view of a PR_RTF_COMPRESSED stream.
#include <memory>
#include <new>
#include <stdexcept>

#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"

namespace {

using selvane::mapi::MemoryStream;

HRESULT readFromStart(IStream* stream, std::vector<BYTE>& out)
{
    // It rewinds first, so the whole stored stream is read regardless of its current position.
    const HRESULT hr = stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    return selvane::mapi::readWholeStream(stream, out);
}

// Replaces the whole underlying stream with the encoded form and commits it.
HRESULT storeEncoded(IStream* target, const std::vector<BYTE>& raw, bool uncompressed)
{
    std::vector<std::uint8_t> encoded;
    try {
        encoded = uncompressed ? selvane::mapi::rtf::storeUncompressed(raw) : selvane::mapi::rtf::compress(raw);
    } catch (const std::length_error&) {
        return STG_E_MEDIUMFULL;
    } catch (const std::bad_alloc&) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    HRESULT hr = target->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    ULONG written = 0;
    hr = target->Write(encoded.data(), static_cast<ULONG>(encoded.size()), &written);
    if (FAILED(hr)) {
        return hr;
    }
    // A short write counts as failure, since a partial encoding would be corrupt.
    if (written != encoded.size()) {
        return STG_E_WRITEFAULT;
    }
    // This trims any older, longer contents beyond the new encoding.
    if (FAILED(hr = target->SetSize(ULARGE_INTEGER{encoded.size()}))) {
        return hr;
    }
    return target->Commit(STGC_DEFAULT);
}

}  // namespace

HRESULT WrapCompressedRTFStream(LPSTREAM lpCompressedRTFStream, ULONG ulFlags,
                                LPSTREAM* lpUncompressedRTFStream)
{
    if (lpCompressedRTFStream == nullptr || lpUncompressedRTFStream == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lpUncompressedRTFStream = nullptr;
    const bool modify = (ulFlags & MAPI_MODIFY) != 0;

    std::vector<BYTE> decoded;
    // Only a MAPI_MODIFY plus MAPI_CREATE caller skips reading and starts from empty text. Every
    // other call decodes what is stored, and an empty stored stream gives empty text.
    if (!modify || (ulFlags & MAPI_CREATE) == 0) {
        std::vector<BYTE> stored;
        const HRESULT hr = readFromStart(lpCompressedRTFStream, stored);
        if (FAILED(hr)) {
            return hr;
        }
        if (!stored.empty()) {
            auto result = selvane::mapi::rtf::decompress(stored);
            // In read-only mode undecodable data fails with MAPI_E_CORRUPT_DATA. A writer keeps
            // empty text instead.
            if (result.ok()) {
                decoded = std::move(result.data);
            } else if (!modify) {
                return MAPI_E_CORRUPT_DATA;
            }
            // A writer replaces undecodable contents from an empty start.
        }
    }

    MemoryStream::CommitSink sink;
    if (modify) {
        // This reference belongs to the shared_ptr and is released by its deleter. The underlying
        // stream therefore lives as long as any copy of the sink.
        lpCompressedRTFStream->AddRef();
        std::shared_ptr<IStream> target(lpCompressedRTFStream, [](IStream* s) { s->Release(); });
        const bool uncompressed = (ulFlags & STORE_UNCOMPRESSED_RTF) != 0;
        // Each Commit on the wrapper re-encodes its whole text and rewrites the underlying stream.
        // Without MAPI_MODIFY there is no sink, so Commit only updates the wrapper's committed
        // copy.
        sink = [target, uncompressed](const std::vector<BYTE>& raw) {
            return storeEncoded(target.get(), raw, uncompressed);
        };
    }
    MemoryStream* wrapper = MemoryStream::create(std::move(decoded), std::move(sink));
    if (wrapper == nullptr) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    *lpUncompressedRTFStream = wrapper;
    return S_OK;
}
