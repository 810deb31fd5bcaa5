// A stand-in extension for the host's tests: it records every call it gets,
// adds one menu item, one help item and one toolbar button, and answers as
// the test configures it. Loaded by the host like the add-in.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "selvane/mapi/allocator.h"
#include "selvane/outlook/win.h"

// extern "C" keeps the names unmangled, so dlsym and the host can find them by plain name. Default
// visibility exports them even when symbols are hidden by default.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// gLog collects one "context:call" line per logged call of every extension object. gConfig holds
// the test's settings, and gJoined is the buffer FakeExtensionLog hands out.
std::vector<std::string> gLog;
std::map<std::string, long> gConfig;
std::string gJoined;

// Unset keys read as 0, so every behaviour keyed here is off until the test sets it.
long setting(const std::string& key) {
    auto found = gConfig.find(key);
    return found == gConfig.end() ? 0 : found->second;
}

// A modeless handler that Install hands to the host when the "modeless" setting is on. Its
// accelerator hook declines every message.
class FakeModeless final : public IExchExtModeless {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExtModeless)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT EnableModeless(HWND, BOOL) override { return S_OK; }

private:
    // The destructor is private, so the object ends only through Release. The count starts at 1
    // for the creator's reference.
    ~FakeModeless() = default;
    ULONG refs_ = 1;
};

class FakeExtension final : public IExchExt,
                            public IExchExtCommands,
                            public IExchExtUserEvents,
                            public IExchExtSessionEvents,
                            public IExchExtMessageEvents,
                            public IExchExtPropertySheets {
public:
    ~FakeExtension() {
        note("Destroyed");
        if (modelessCallback_ != nullptr) modelessCallback_->Release();
    }

    // Each static_cast picks the base subobject for the requested interface, which has its own
    // address under multiple inheritance. IUnknown is served through IExchExt, and a reference is
    // added only when an interface matched.
    HRESULT QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExt)) *out = static_cast<IExchExt*>(this);
        if (IsEqualGUID(riid, IID_IExchExtCommands)) *out = static_cast<IExchExtCommands*>(this);
        if (IsEqualGUID(riid, IID_IExchExtUserEvents)) *out = static_cast<IExchExtUserEvents*>(this);
        if (IsEqualGUID(riid, IID_IExchExtSessionEvents)) *out = static_cast<IExchExtSessionEvents*>(this);
        if (IsEqualGUID(riid, IID_IExchExtMessageEvents)) *out = static_cast<IExchExtMessageEvents*>(this);
        if (IsEqualGUID(riid, IID_IExchExtPropertySheets)) *out = static_cast<IExchExtPropertySheets*>(this);
        if (*out == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // Stores the context number first, so every later log line carries it. Returns S_FALSE when
    // the test set "decline.<context>", before any modeless registration.
    HRESULT Install(LPEXCHEXTCALLBACK callback, ULONG context, ULONG) override {
        context_ = context;
        note("Install");
        if (setting("decline." + std::to_string(context)) != 0) return S_FALSE;
        if (setting("modeless") != 0) {
            auto* modeless = new FakeModeless;
            if (callback->RegisterModeless(modeless, &modelessCallback_) == S_OK) note("Registered");
            // Drops this function's reference; the handler lives on only through whatever
            // references the host took in RegisterModeless.
            modeless->Release();
        }
        return S_OK;
    }

    // Places a Fake popup before Tools and a help item after Help Contents, taking two command ids
    // from *next, then claims the next button index on the standard toolbar. If either GetMenuPos
    // fails, it returns S_FALSE before touching menus, toolbars or *next.
    HRESULT InstallCommands(LPEXCHEXTCALLBACK callback, HWND, HMENU, UINT* next, LPTBENTRY entries, UINT count,
                            ULONG) override {
        note("InstallCommands");
        HMENU tools = nullptr;
        HMENU help = nullptr;
        ULONG toolsAt = 0, helpAt = 0, unused = 0;
        if (callback->GetMenuPos(EECMDID_Tools, &tools, &toolsAt, &unused, 0) != S_OK ||
            callback->GetMenuPos(EECMDID_HelpContents, &help, &helpAt, &unused, 0) != S_OK) {
            return S_FALSE;
        }
        popup_ = CreatePopupMenu();
        command_ = (*next)++;
        AppendMenuA(popup_, MF_STRING, command_, "&Fake command");
        // MF_POPUP passes the submenu handle in the id slot, hence the cast. Inserting at Tools'
        // own position puts the popup just before it.
        InsertMenuA(tools, toolsAt, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup_), "F&ake");
        helpCommand_ = (*next)++;
        // helpAt + 1 puts the item right after Help Contents.
        InsertMenuA(help, helpAt + 1, MF_BYPOSITION | MF_STRING, helpCommand_, "Fake &Help");
        // Walks the entries from last to first and stops at the first standard toolbar found.
        // itbbBase++ reserves the next index, so the host sees it as taken.
        for (UINT i = count; i-- > 0;) {
            if (entries[i].tbid != EETBID_STANDARD) continue;
            toolbar_ = entries[i].hwnd;
            button_ = entries[i].itbbBase++;
            // 4242 is the bitmap resource id that the host tests look for.
            image_ = ToolbarAddBitmap(toolbar_, 1, 4242);
            break;
        }
        return S_OK;
    }
    void InitMenu(LPEXCHEXTCALLBACK) override {
        note("InitMenu");
        // Toggles on each call, so successive InitMenu calls check and uncheck the command in both
        // the menu and the toolbar.
        checked_ = !checked_;
        CheckMenuItem(popup_, command_, MF_BYCOMMAND | (checked_ ? MF_CHECKED : MF_UNCHECKED));
        ToolbarCheckButton(toolbar_, static_cast<int>(command_), checked_ ? TRUE : FALSE);
    }
    HRESULT DoCommand(LPEXCHEXTCALLBACK, UINT command) override {
        note("DoCommand " + std::to_string(command));
        // S_OK tells the host the command was handled. The extension's two own commands always
        // are; other commands are handled only when "consume.<command>" is set, and S_FALSE leaves
        // them to the host.
        const bool mine = command == command_ || command == helpCommand_;
        return mine || setting("consume." + std::to_string(command)) != 0 ? S_OK : S_FALSE;
    }
    HRESULT Help(LPEXCHEXTCALLBACK, UINT) override { return S_FALSE; }
    HRESULT QueryHelpText(UINT command, ULONG, LPTSTR text, UINT size) override {
        // Only the Fake command has text. A size of 0 is refused, since size - 1 would wrap
        // around, and longer text is cut to size - 1 characters plus the terminator.
        if (command != command_ || size == 0) return S_FALSE;
        std::strncpy(text, "Fake help text", size - 1);
        text[size - 1] = '\0';
        return S_OK;
    }
    HRESULT QueryButtonInfo(ULONG tbid, UINT index, LPTBBUTTON button, LPTSTR text, UINT size, ULONG) override {
        // Logged before the checks, so every query shows up in the log even when it is declined.
        note("QueryButtonInfo " + std::to_string(tbid) + " " + std::to_string(index));
        // Answers only for the index claimed in InstallCommands on the standard toolbar, and not
        // at all if no standard toolbar was found.
        if (tbid != EETBID_STANDARD || index != button_ || toolbar_ == nullptr) return S_FALSE;
        button->iBitmap = image_;
        button->idCommand = static_cast<int>(command_);
        button->fsState = TBSTATE_ENABLED;
        button->fsStyle = BTNS_SHOWTEXT;
        std::strncpy(text, "Fake button", size - 1);
        text[size - 1] = '\0';
        return S_OK;
    }
    HRESULT ResetToolbar(ULONG, ULONG) override { return S_FALSE; }

    void OnSelectionChange(LPEXCHEXTCALLBACK callback) override {
        ULONG count = 0;
        callback->GetSelectionCount(&count);
        note("OnSelectionChange " + std::to_string(count));
    }
    void OnObjectChange(LPEXCHEXTCALLBACK) override { note("OnObjectChange"); }

    HRESULT OnDelivery(LPEXCHEXTCALLBACK callback) override {
        LPMDB store = nullptr;
        LPMAPIPROP object = nullptr;
        std::string subject = "?";
        // The subject stays "?" when the callback gives no object or the subject cannot be read.
        if (callback->GetObject(&store, &object) == S_OK && object != nullptr) {
            SizedSPropTagArray<1> tags{1, {PR_SUBJECT}};
            ULONG count = 0;
            LPSPropValue values = nullptr;
            if (SUCCEEDED(object->GetProps(AsTagArray(tags), 0, &count, &values)) &&
                values[0].ulPropTag == PR_SUBJECT) {
                subject = values[0].Value.lpszA;
            }
            MAPIFreeBuffer(values);
        }
        // The store and the object come back with references that the extension releases here.
        if (object != nullptr) object->Release();
        if (store != nullptr) store->Release();
        note("OnDelivery " + subject);
        return S_FALSE;
    }

    // The message events all go through answer, so each can be made to abort by name.
    HRESULT OnRead(LPEXCHEXTCALLBACK) override { return answer("OnRead"); }
    HRESULT OnReadComplete(LPEXCHEXTCALLBACK, ULONG flags) override { return answer("OnReadComplete", flags); }
    HRESULT OnWrite(LPEXCHEXTCALLBACK) override { return answer("OnWrite"); }
    HRESULT OnWriteComplete(LPEXCHEXTCALLBACK, ULONG flags) override { return answer("OnWriteComplete", flags); }
    HRESULT OnCheckNames(LPEXCHEXTCALLBACK) override { return answer("OnCheckNames"); }
    HRESULT OnCheckNamesComplete(LPEXCHEXTCALLBACK, ULONG flags) override {
        return answer("OnCheckNamesComplete", flags);
    }
    HRESULT OnSubmit(LPEXCHEXTCALLBACK) override { return answer("OnSubmit"); }
    // OnSubmitComplete returns nothing, so it can only log its flags.
    void OnSubmitComplete(LPEXCHEXTCALLBACK, ULONG flags) override { note("OnSubmitComplete " + std::to_string(flags)); }

    ULONG GetMaxPageCount(ULONG flags) override {
        note("GetMaxPageCount " + std::to_string(flags));
        // Returning 0 pages means the extension adds no property pages.
        return 0;
    }
    HRESULT GetPages(LPEXCHEXTCALLBACK, ULONG, LPPROPSHEETPAGE, ULONG*) override { return S_FALSE; }
    void FreePages(LPPROPSHEETPAGE, ULONG, ULONG) override {}

private:
    // context_ is 0 until Install runs, so lines logged before it start with "0:".
    void note(const std::string& call) { gLog.push_back(std::to_string(context_) + ":" + call); }
    // E_ABORT when the test set "abort.<event>", S_FALSE otherwise.
    HRESULT answer(const std::string& event, long flags = -1) {
        // A negative flags value means the event has none, so only the name is logged. Otherwise
        // the flags follow, as in "OnWriteComplete 0".
        note(flags < 0 ? event : event + " " + std::to_string(flags));
        return setting("abort." + event) != 0 ? E_ABORT : S_FALSE;
    }

    // One reference for the caller of ExchEntryPoint.
    ULONG refs_ = 1;
    ULONG context_ = 0;
    HMENU popup_ = nullptr;
    // command_ and helpCommand_ stay 0 until InstallCommands succeeds; button_ and image_ stay
    // unset until a standard toolbar is found.
    UINT command_ = 0;
    UINT helpCommand_ = 0;
    HWND toolbar_ = nullptr;
    UINT button_ = 0;
    int image_ = -1;
    bool checked_ = false;
    // Filled by RegisterModeless and released in the destructor.
    IExchExtModelessCallback* modelessCallback_ = nullptr;
};

}  // namespace

FAKE_EXPORT LPEXCHEXT ExchEntryPoint() {
    // "nullEntry" makes the entry point return null, which the host records as E_OUTOFMEMORY.
    if (setting("nullEntry") != 0) return nullptr;
    // Each call makes a separate object with one reference, so each context gets its own.
    return new FakeExtension;
}

// Every call so far, one per line, as "context:call".
FAKE_EXPORT const char* FakeExtensionLog() {
    // Rebuilt into one buffer on each call, so the returned pointer is valid only until the next
    // call.
    gJoined.clear();
    for (const std::string& line : gLog) gJoined += line + "\n";
    return gJoined.c_str();
}

FAKE_EXPORT void FakeExtensionReset() {
    // Clears the log and settings but not the objects already made, which keep their context
    // numbers.
    gLog.clear();
    gConfig.clear();
}

// A later call with the same key overwrites the value, which is how a test turns a setting back to
// 0.
FAKE_EXPORT void FakeExtensionSet(const char* key, long value) { gConfig[key] = value; }
