// RTFSync: keeps PR_BODY and PR_RTF_COMPRESSED telling the same text.
#include <string>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"
#include "selvane/mapi/rtf_text.h"

namespace {

using selvane::mapi::ComPtr;

HRESULT openPropertyStream(LPMESSAGE message, ULONG tag, ULONG flags, ComPtr<IStream>& stream)
{
    return message->OpenProperty(tag, &IID_IStream, 0, flags, stream.putAs<IUnknown>());
}

HRESULT readDecompressedRtf(LPMESSAGE message, std::string& rtf)
{
    ComPtr<IStream> stored;
    HRESULT hr = openPropertyStream(message, PR_RTF_COMPRESSED, 0, stored);
    if (FAILED(hr)) {
        return hr;
    }
    ComPtr<IStream> plain;
    // Flags 0 give a read-only wrapper, which fails on undecodable RTF instead of returning empty
    // text.
    if (FAILED(hr = WrapCompressedRTFStream(stored.get(), 0, plain.put()))) {
        return hr;
    }
    std::vector<BYTE> bytes;
    if (FAILED(hr = selvane::mapi::readWholeStream(plain.get(), bytes))) {
        return hr;
    }
    rtf.assign(bytes.begin(), bytes.end());
    return S_OK;
}

HRESULT readBody(LPMESSAGE message, std::string& body)
{
    body.clear();
    ComPtr<IStream> stream;
    HRESULT hr = openPropertyStream(message, PR_BODY, 0, stream);
    // A message without PR_BODY counts as an empty body, not an error.
    if (hr == MAPI_E_NOT_FOUND) {
        return S_OK;
    }
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<BYTE> bytes;
    if (FAILED(hr = selvane::mapi::readWholeStream(stream.get(), bytes))) {
        return hr;
    }
    body.assign(bytes.begin(), bytes.end());
    // The text stops at the first NUL, so a terminator stored in the stream and anything after it
    // are dropped.
    body.resize(body.find('\0') == std::string::npos ? body.size() : body.find('\0'));
    return S_OK;
}

HRESULT writeRtf(LPMESSAGE message, const std::string& rtf)
{
    ComPtr<IStream> stored;
    // With MAPI_CREATE and MAPI_MODIFY, the wrapper starts empty and the written text replaces the
    // old RTF entirely.
    HRESULT hr = openPropertyStream(message, PR_RTF_COMPRESSED, MAPI_CREATE | MAPI_MODIFY, stored);
    if (FAILED(hr)) {
        return hr;
    }
    ComPtr<IStream> plain;
    if (FAILED(hr = WrapCompressedRTFStream(stored.get(), MAPI_CREATE | MAPI_MODIFY, plain.put()))) {
        return hr;
    }
    ULONG written = 0;
    if (FAILED(hr = plain->Write(rtf.data(), static_cast<ULONG>(rtf.size()), &written))) {
        return hr;
    }
    // Commit runs the wrapper's sink, which compresses the text and commits the property stream.
    // Without this call the write never reaches the message.
    return plain->Commit(STGC_DEFAULT);
}

HRESULT setProps(LPMESSAGE message, SPropValue* values, ULONG count)
{
    LPSPropProblemArray problems = nullptr;
    const HRESULT hr = message->SetProps(count, values, &problems);
    const bool anyProblem = problems != nullptr && problems->cProblem != 0;
    MAPIFreeBuffer(problems);
    if (FAILED(hr)) {
        return hr;
    }
    // A problem with any single property is reported as failure even when SetProps itself
    // succeeded.
    return anyProblem ? MAPI_E_CALL_FAILED : S_OK;
}

}  // namespace

HRESULT RTFSync(LPMESSAGE lpMessage, ULONG ulFlags, BOOL* lpfMessageUpdated)
{
    if (lpfMessageUpdated != nullptr) {
        *lpfMessageUpdated = FALSE;
    }
    if (lpMessage == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    HRESULT hr = S_OK;
    // Both branches also write PR_RTF_IN_SYNC as true.
    SPropValue inSync{};
    inSync.ulPropTag = PR_RTF_IN_SYNC;
    inSync.Value.b = 1;

    // If both flags are set, the RTF wins and PR_BODY is rewritten from it.
    if ((ulFlags & RTF_SYNC_RTF_CHANGED) != 0) {
        std::string rtf;
        if (FAILED(hr = readDecompressedRtf(lpMessage, rtf))) {
            return hr;
        }
        std::string text = selvane::mapi::rtf::plainTextOf(rtf);
        SPropValue values[2]{};
        values[0].ulPropTag = PR_BODY;
        // The pointer refers into text, which stays alive until setProps returns.
        values[0].Value.lpszA = text.data();
        values[1] = inSync;
        if (FAILED(hr = setProps(lpMessage, values, 2))) {
            return hr;
        }
    } else if ((ulFlags & RTF_SYNC_BODY_CHANGED) != 0) {
        std::string body;
        if (FAILED(hr = readBody(lpMessage, body))) {
            return hr;
        }
        if (FAILED(hr = writeRtf(lpMessage, selvane::mapi::rtf::rtfFromPlainText(body)))) {
            return hr;
        }
        if (FAILED(hr = setProps(lpMessage, &inSync, 1))) {
            return hr;
        }
    } else {
        // With neither flag set nothing is read or written, and the updated flag stays FALSE.
        return S_OK;
    }
    if (lpfMessageUpdated != nullptr) {
        *lpfMessageUpdated = TRUE;
    }
    return S_OK;
}
