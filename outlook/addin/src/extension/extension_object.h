// The extension object Outlook gets from ExchEntryPoint: one per window
// context, with every client-extension interface the add-in serves and the
// state of its window. The operations live in files by concern: install,
// events, commands, send and receive.
#pragma once

#include <optional>
#include <string>

#include "commands/command_set.h"
#include "options/options_record.h"
#include "selvane/mapi/exchext.h"
#include "selvane/platform/named_semaphore.h"
#include "selvane/mailward/send_state.h"

namespace selvane::mailward {

class ModelessHandler;

// Per-window state.
struct ExtensionState {
    ULONG context = 0;
    OptionsRecord defaults;
    OptionsRecord message;  // the options in force for this window's message
    int explorerEncryptNext = 0;
    int readEncryptNext = 0;
    int editorFormat = 0;   // bits 16-17 of Outlook's editor preference
    int anotherInstance = 0;
    std::optional<platform::NamedSemaphore> instanceSemaphore;
    std::optional<std::string> outlookVersionText;
    int composeMarker = 0;  // the pending compose marker this window took
    int firstMenuInitialised = 0;
    CommandSet commands;
    mailsend::SendState send;  // the sending side's state: submitting flag, pre-encrypted question, scratch folder
    ModelessHandler* modelessHandler = nullptr;
    IExchExtModelessCallback* modelessCallback = nullptr;
};

class ExtensionObject final : public IExchExt,
                              public IExchExtCommands,
                              public IExchExtUserEvents,
                              public IExchExtSessionEvents,
                              public IExchExtMessageEvents,
                              public IExchExtPropertySheets {
public:
    ExtensionObject();
    virtual ~ExtensionObject();
    ExtensionObject(const ExtensionObject&) = delete;
    ExtensionObject& operator=(const ExtensionObject&) = delete;

    // IUnknown, shared by every interface
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IExchExt
    HRESULT Install(LPEXCHEXTCALLBACK callback, ULONG context, ULONG flags) override;

    // IExchExtCommands
    HRESULT InstallCommands(LPEXCHEXTCALLBACK callback, HWND hwnd, HMENU hmenu, UINT* lpcmdidBase,
                            LPTBENTRY lptbeArray, UINT ctbe, ULONG ulFlags) override;
    void InitMenu(LPEXCHEXTCALLBACK callback) override;
    HRESULT DoCommand(LPEXCHEXTCALLBACK callback, UINT cmdid) override;
    HRESULT Help(LPEXCHEXTCALLBACK callback, UINT cmdid) override;
    HRESULT QueryHelpText(UINT cmdid, ULONG ulFlags, LPTSTR lpsz, UINT cch) override;
    HRESULT QueryButtonInfo(ULONG tbid, UINT itbb, LPTBBUTTON ptbb, LPTSTR lpsz, UINT cch, ULONG ulFlags) override;
    HRESULT ResetToolbar(ULONG tbid, ULONG ulFlags) override;

    // IExchExtUserEvents
    void OnSelectionChange(LPEXCHEXTCALLBACK callback) override;
    void OnObjectChange(LPEXCHEXTCALLBACK callback) override;

    // IExchExtSessionEvents
    HRESULT OnDelivery(LPEXCHEXTCALLBACK callback) override;

    // IExchExtMessageEvents
    HRESULT OnRead(LPEXCHEXTCALLBACK callback) override;
    HRESULT OnReadComplete(LPEXCHEXTCALLBACK callback, ULONG ulFlags) override;
    HRESULT OnWrite(LPEXCHEXTCALLBACK callback) override;
    HRESULT OnWriteComplete(LPEXCHEXTCALLBACK callback, ULONG ulFlags) override;
    HRESULT OnCheckNames(LPEXCHEXTCALLBACK callback) override;
    HRESULT OnCheckNamesComplete(LPEXCHEXTCALLBACK callback, ULONG ulFlags) override;
    HRESULT OnSubmit(LPEXCHEXTCALLBACK callback) override;
    void OnSubmitComplete(LPEXCHEXTCALLBACK callback, ULONG ulFlags) override;

    // IExchExtPropertySheets
    ULONG GetMaxPageCount(ULONG ulFlags) override;
    HRESULT GetPages(LPEXCHEXTCALLBACK callback, ULONG ulFlags, LPPROPSHEETPAGE lppsp, ULONG* lpcpsp) override;
    void FreePages(LPPROPSHEETPAGE lppsp, ULONG ulFlags, ULONG cpsp) override;

    ExtensionState& state() { return state_; }
    const ExtensionState& state() const { return state_; }
    WindowKind windowKind() const { return KindOfContext(state_.context); }

private:
    HRESULT installAccepted(LPEXCHEXTCALLBACK callback);
    void registerModeless(LPEXCHEXTCALLBACK callback);

    long references_ = 0;  // 0 for the reference ExchEntryPoint hands out
    ExtensionState state_;
};

}  // namespace selvane::mailward
