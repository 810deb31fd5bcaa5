/*
 * Answers Outlook's calls on the modeless handler. QueryInterface hands out the object itself for
 * IUnknown and IExchExtModeless, and adds a reference for each. The count starts at 1 from
 * construction, and Release deletes the object when it reaches 0.
 */
#include "extension/modeless_handler.h"

namespace selvane::mailward {

HRESULT ModelessHandler::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_INVALIDARG;
    *ppvObject = nullptr;
    if (riid == IID_IUnknown || riid == IID_IExchExtModeless) {
        *ppvObject = static_cast<IExchExtModeless*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG ModelessHandler::AddRef() { return ++references_; }

ULONG ModelessHandler::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// S_FALSE leaves every message to Outlook.
HRESULT ModelessHandler::TranslateAccelerator(LPMSG) { return S_FALSE; }

HRESULT ModelessHandler::EnableModeless(HWND, BOOL) { return S_OK; }

}  // namespace selvane::mailward
