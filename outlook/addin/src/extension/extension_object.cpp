/*
 * Implements the object Outlook creates per window context. Construction bumps the shared
 * live-object count and resets the editor flags; destruction frees the popup unless Outlook's menu
 * took it, releases the modeless handler, its callback and the send state, and decides whether the
 * instance semaphore closes or stays open. QueryInterface hands out IUnknown and six extension
 * interfaces from this one object, message events go to the send and receive code or are declined,
 * and property-sheet calls add no pages.
 */
#include "extension/extension_object.h"

#include "extension/addin_state.h"
#include "extension/modeless_handler.h"
#include "receive/read_events.h"
#include "selvane/mailward/encrypt_on_send.h"
#include "send/send_state.h"
#include "send/write_complete.h"

namespace selvane::mailward {

ExtensionObject::ExtensionObject() {
    AddinState& addin = Addin();
    ++addin.objectCount;
    // Until this object's Install reads the preference again.
    addin.versionFound = 1;
    addin.preferenceRead = 1;
    addin.wordEditor = 0;
}

ExtensionObject::~ExtensionObject() {
    CommandSet& commands = state_.commands;
    // A popup inserted into Outlook's menu went with that menu.
    if (commands.popup != nullptr && !commands.popupHandedToOutlook) DestroyMenu(commands.popup);
    commands.popup = nullptr;
    if (state_.modelessHandler != nullptr) state_.modelessHandler->Release();
    if (state_.modelessCallback != nullptr) state_.modelessCallback->Release();
    ReleaseSendState(state_.send);

    AddinState& addin = Addin();
    // count is the value before the decrement, so 1 means this was the last live object.
    const int count = addin.objectCount--;
    if (state_.instanceSemaphore) {
        if (count == 1) {
            state_.instanceSemaphore->Close();
        } else {
            // With two objects alive, the first to end finds count 2 and parks its semaphore in
            // keptInstanceSemaphores, still open; the last closes its own.
            addin.keptInstanceSemaphores.push_back(std::move(*state_.instanceSemaphore));
        }
        state_.instanceSemaphore.reset();
    }
}

HRESULT ExtensionObject::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_INVALIDARG;
    *ppvObject = nullptr;
    // IUnknown is answered with the IExchExt pointer, so both queries yield the same address.
    if (riid == IID_IUnknown || riid == IID_IExchExt) {
        *ppvObject = static_cast<IExchExt*>(this);
    } else if (riid == IID_IExchExtCommands) {
        *ppvObject = static_cast<IExchExtCommands*>(this);
    } else if (riid == IID_IExchExtUserEvents) {
        *ppvObject = static_cast<IExchExtUserEvents*>(this);
    } else if (riid == IID_IExchExtSessionEvents) {
        *ppvObject = static_cast<IExchExtSessionEvents*>(this);
    } else if (riid == IID_IExchExtMessageEvents) {
        *ppvObject = static_cast<IExchExtMessageEvents*>(this);
    } else if (riid == IID_IExchExtPropertySheets) {
        *ppvObject = static_cast<IExchExtPropertySheets*>(this);
    } else {
        return E_NOINTERFACE;
    }
    // Each successful query adds a reference; on E_NOINTERFACE *ppvObject is left null.
    AddRef();
    return S_OK;
}

ULONG ExtensionObject::AddRef() { return static_cast<ULONG>(++references_); }

ULONG ExtensionObject::Release() {
    // The count starts at 0 for the entry point's reference, so the object
    // ends on the Release that finds it at 0.
    const long before = references_--;
    // The returned value is the count before this Release, not after.
    if (before == 0) delete this;
    return static_cast<ULONG>(before);
}

// ---- Message events: the send and receive code own them

HRESULT ExtensionObject::OnRead(LPEXCHEXTCALLBACK callback) { return receive::OnRead(*this, callback); }

// Events returning S_FALSE are declined and left to Outlook.
HRESULT ExtensionObject::OnReadComplete(LPEXCHEXTCALLBACK, ULONG) { return S_FALSE; }

HRESULT ExtensionObject::OnWrite(LPEXCHEXTCALLBACK) { return S_FALSE; }

HRESULT ExtensionObject::OnWriteComplete(LPEXCHEXTCALLBACK callback, ULONG ulFlags) {
    return send::OnWriteComplete(*this, callback, ulFlags);
}

HRESULT ExtensionObject::OnCheckNames(LPEXCHEXTCALLBACK) { return S_FALSE; }

HRESULT ExtensionObject::OnCheckNamesComplete(LPEXCHEXTCALLBACK, ULONG) { return S_FALSE; }

HRESULT ExtensionObject::OnSubmit(LPEXCHEXTCALLBACK) { return mailsend::OnSubmit(state_.send); }

void ExtensionObject::OnSubmitComplete(LPEXCHEXTCALLBACK, ULONG) { mailsend::OnSubmitComplete(state_.send); }

// ---- Property sheets: no pages; only notes that Tools > Options was built

ULONG ExtensionObject::GetMaxPageCount(ULONG ulFlags) {
    // Every sheet gets 0 pages; a Tools > Options request in a property-sheets context only sets
    // Addin().optionsSheet.
    if (state_.context == EECONTEXT_PROPERTYSHEETS && ulFlags == EEPS_TOOLSOPTIONS) Addin().optionsSheet = 1;
    return 0;
}

HRESULT ExtensionObject::GetPages(LPEXCHEXTCALLBACK, ULONG, LPPROPSHEETPAGE, ULONG*) { return S_FALSE; }

void ExtensionObject::FreePages(LPPROPSHEETPAGE, ULONG, ULONG) {}

}  // namespace selvane::mailward
