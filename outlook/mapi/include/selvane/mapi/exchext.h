// The client-extension interfaces: what the host calls on an extension, and
// the callback object through which the extension reaches the host's window,
// message, recipients, session and selection.
#pragma once

#include "selvane/mapi/objects.h"

inline constexpr IID IID_IExchExtCallback = OleGuid(0x00020D10);
inline constexpr IID IID_IExchExt = OleGuid(0x00020D11);
inline constexpr IID IID_IExchExtCommands = OleGuid(0x00020D12);
inline constexpr IID IID_IExchExtUserEvents = OleGuid(0x00020D13);
inline constexpr IID IID_IExchExtSessionEvents = OleGuid(0x00020D14);
inline constexpr IID IID_IExchExtMessageEvents = OleGuid(0x00020D15);
inline constexpr IID IID_IExchExtPropertySheets = OleGuid(0x00020D17);
inline constexpr IID IID_IExchExtModeless = OleGuid(0x00020D19);
// Handed out by RegisterModeless only, never asked for by identifier.
inline constexpr IID IID_IExchExtModelessCallback = OleGuid(0x00020D1A);

// Contexts: the kind of window (or the session) an extension object serves.
inline constexpr ULONG EECONTEXT_SESSION = 1;
inline constexpr ULONG EECONTEXT_VIEWER = 2;
inline constexpr ULONG EECONTEXT_REMOTEVIEWER = 3;
inline constexpr ULONG EECONTEXT_SEARCHVIEWER = 4;
inline constexpr ULONG EECONTEXT_ADDRBOOK = 5;
inline constexpr ULONG EECONTEXT_SENDNOTEMESSAGE = 6;
inline constexpr ULONG EECONTEXT_READNOTEMESSAGE = 7;
inline constexpr ULONG EECONTEXT_SENDPOSTMESSAGE = 8;
inline constexpr ULONG EECONTEXT_READPOSTMESSAGE = 9;
inline constexpr ULONG EECONTEXT_READREPORTMESSAGE = 10;
inline constexpr ULONG EECONTEXT_SENDRESENDMESSAGE = 11;
inline constexpr ULONG EECONTEXT_PROPERTYSHEETS = 12;

// Property-sheet kinds handed to GetMaxPageCount.
inline constexpr ULONG EEPS_MESSAGE = 1;
inline constexpr ULONG EEPS_FOLDER = 2;
inline constexpr ULONG EEPS_STORE = 3;
inline constexpr ULONG EEPS_TOOLSOPTIONS = 4;

// Flags of the ...Complete message events: the operation failed.
inline constexpr ULONG EEME_FAILED = 0x00000001;
inline constexpr ULONG EEME_COMPLETE_FAILED = 0x00000002;

// QueryHelpText kinds.
inline constexpr ULONG EECQHT_STATUS = 1;
inline constexpr ULONG EECQHT_TOOLTIP = 2;

// Toolbar identifiers.
inline constexpr ULONG EETBID_STANDARD = 1;

// Host command identifiers the extension watches or positions itself by.
inline constexpr UINT EECMDID_ComposeNew = 19;
inline constexpr UINT EECMDID_FileExit = 33;
inline constexpr UINT EECMDID_Tools = 120;        // menu before which the extension's popup goes
inline constexpr UINT EECMDID_ComposeNewMessage = 151;
inline constexpr UINT EECMDID_ComposeReply = 154;
inline constexpr UINT EECMDID_ComposeReplyAll = 155;
inline constexpr UINT EECMDID_ComposeForward = 156;
inline constexpr UINT EECMDID_HelpContents = 161; // the help menu item after which "Help" goes
inline constexpr UINT EECMDID_HelpAbout = 162;    // the help menu to which "About" is appended
inline constexpr UINT EECMDID_SystemClose = 61536;

// One of the host's toolbars, as offered to InstallCommands.
struct TBENTRY {
    HWND hwnd;        // the toolbar's window
    ULONG tbid;       // EETBID_...
    ULONG ulFlags;
    UINT itbbBase;    // first button index free for the extension; advance it
};
using LPTBENTRY = TBENTRY*;

// Toolbar button states and styles.
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE BTNS_SHOWTEXT = 0x40;

// A toolbar button as QueryButtonInfo reports it.
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;

// Property-sheet pages are the host's business; the extension adds none.
struct PROPSHEETPAGE;
using LPPROPSHEETPAGE = PROPSHEETPAGE*;

struct IExchExtModeless;
struct IExchExtModelessCallback;

// ---- What the host hands the extension -------------------------------------------

struct IExchExtCallback : IUnknown {
    // The host's version number; what the flags select is the host's to define.
    virtual HRESULT GetVersion(ULONG* lpulVersion, ULONG ulFlags) = 0;
    // The window of this context; S_FALSE or a null window when it has none.
    virtual HRESULT GetWindow(HWND* lphwnd) = 0;
    virtual HRESULT GetMenu(HMENU* lphmenu) = 0;
    // The window of a toolbar of this context; fails when it has none.
    virtual HRESULT GetToolbar(ULONG tbid, HWND* lphwndTb) = 0;
    // The MAPI session and its address book (either pointer may be null).
    virtual HRESULT GetSession(LPMAPISESSION* lppSession, LPADRBOOK* lppAddrBook) = 0;
    // The store and the object of this context: the message of a note window,
    // the folder of a main window.
    virtual HRESULT GetObject(LPMDB* lppMDB, LPMAPIPROP* lppMAPIProp) = 0;
    virtual HRESULT GetSelectionCount(ULONG* lpceid) = 0;
    // One selected item of a main window: entry identifier (MAPIAllocateBuffer,
    // the caller's), object type, message class into the caller's buffer,
    // message flags.
    virtual HRESULT GetSelectionItem(ULONG ieid, ULONG* lpcbEid, LPENTRYID* lppeid, ULONG* lpulType,
                                     LPSTR lpszMsgClass, ULONG cbMsgClass, ULONG* lpulMessageFlags,
                                     ULONG ulFlags) = 0;
    // The menu holding a host command and that command's position in it.
    virtual HRESULT GetMenuPos(ULONG cmdid, HMENU* lphmenu, ULONG* lpmposMin, ULONG* lpmposMax,
                               ULONG ulFlags) = 0;
    // The recipients of the message being composed (the caller frees the
    // list with FreePadrlist).
    virtual HRESULT GetRecipients(LPADRLIST* lppAdrList) = 0;
    virtual HRESULT SetRecipients(LPADRLIST lpAdrList) = 0;
    virtual HRESULT RegisterModeless(IExchExtModeless* lpExtModeless,
                                     IExchExtModelessCallback** lppExtModelessCallback) = 0;
};
using LPEXCHEXTCALLBACK = IExchExtCallback*;

// A modeless window of the extension, known to the host so that it can pass
// accelerators and disable it while the host shows a modal dialog.
struct IExchExtModeless : IUnknown {
    virtual HRESULT TranslateAccelerator(LPMSG pmsg) = 0;
    virtual HRESULT EnableModeless(HWND hwnd, BOOL fEnable) = 0;
};
using LPEXCHEXTMODELESS = IExchExtModeless*;

struct IExchExtModelessCallback : IUnknown {
    virtual HRESULT EnableModeless(HWND hwnd, BOOL fEnable) = 0;
    virtual HRESULT AddWindow() = 0;
    virtual HRESULT ReleaseWindow() = 0;
};
using LPEXCHEXTMODELESSCALLBACK = IExchExtModelessCallback*;

// ---- What the extension implements -------------------------------------------------

struct IExchExt : IUnknown {
    // S_OK to take part in the context, S_FALSE to decline.
    virtual HRESULT Install(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG mecontext, ULONG ulFlags) = 0;
};
using LPEXCHEXT = IExchExt*;

struct IExchExtCommands : IUnknown {
    virtual HRESULT InstallCommands(LPEXCHEXTCALLBACK lpExchangeCallback, HWND hwnd, HMENU hmenu,
                                    UINT* lpcmdidBase, LPTBENTRY lptbeArray, UINT ctbe, ULONG ulFlags) = 0;
    virtual void InitMenu(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual HRESULT DoCommand(LPEXCHEXTCALLBACK lpExchangeCallback, UINT cmdid) = 0;
    virtual HRESULT Help(LPEXCHEXTCALLBACK lpExchangeCallback, UINT cmdid) = 0;
    virtual HRESULT QueryHelpText(UINT cmdid, ULONG ulFlags, LPTSTR lpsz, UINT cch) = 0;
    virtual HRESULT QueryButtonInfo(ULONG tbid, UINT itbb, LPTBBUTTON ptbb, LPTSTR lpsz, UINT cch,
                                    ULONG ulFlags) = 0;
    virtual HRESULT ResetToolbar(ULONG tbid, ULONG ulFlags) = 0;
};
using LPEXCHEXTCOMMANDS = IExchExtCommands*;

struct IExchExtUserEvents : IUnknown {
    virtual void OnSelectionChange(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual void OnObjectChange(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
};
using LPEXCHEXTUSEREVENTS = IExchExtUserEvents*;

struct IExchExtSessionEvents : IUnknown {
    virtual HRESULT OnDelivery(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
};
using LPEXCHEXTSESSIONEVENTS = IExchExtSessionEvents*;

// S_FALSE lets the host go on; a failure (E_ABORT) stops the operation.
struct IExchExtMessageEvents : IUnknown {
    virtual HRESULT OnRead(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual HRESULT OnReadComplete(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG ulFlags) = 0;
    virtual HRESULT OnWrite(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual HRESULT OnWriteComplete(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG ulFlags) = 0;
    virtual HRESULT OnCheckNames(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual HRESULT OnCheckNamesComplete(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG ulFlags) = 0;
    virtual HRESULT OnSubmit(LPEXCHEXTCALLBACK lpExchangeCallback) = 0;
    virtual void OnSubmitComplete(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG ulFlags) = 0;
};
using LPEXCHEXTMESSAGEEVENTS = IExchExtMessageEvents*;

struct IExchExtPropertySheets : IUnknown {
    virtual ULONG GetMaxPageCount(ULONG ulFlags) = 0;
    virtual HRESULT GetPages(LPEXCHEXTCALLBACK lpExchangeCallback, ULONG ulFlags, LPPROPSHEETPAGE lppsp,
                             ULONG* lpcpsp) = 0;
    virtual void FreePages(LPPROPSHEETPAGE lppsp, ULONG ulFlags, ULONG cpsp) = 0;
};
using LPEXCHEXTPROPERTYSHEETS = IExchExtPropertySheets*;

// The one export of an extension library: a new extension object, or null.
// The host looks it up by this name.
using LPFNEXCHEXTENTRY = LPEXCHEXT (*)();
inline constexpr const char* kExchEntryPointName = "ExchEntryPoint";
