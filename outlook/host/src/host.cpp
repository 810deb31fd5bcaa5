/*
 * Plays the Outlook side for an Exchange client extension loaded from a shared library. It creates
 * one extension object for each context: the session, each window it opens, and each options
 * sheet. It drives the extension through install, command, read, write, submit, delivery and
 * selection calls, and logs each call with its result in events_. Host-side steps ask the failure
 * table under the kind "Host", so a test can make the host fail where Outlook would. Windows stay
 * in windows_ after closing and are only marked closed, so references handed out remain valid.
 * Every window path starts the session first.
 */
#include "selvane/outlook/host/host.h"

#include <dlfcn.h>

#include <algorithm>

#include "callback.h"

namespace selvane::outlook::host {

// The extension object of one context and the interfaces it answered.
struct Extension {
    // Each non-null interface pointer holds a reference from QueryInterface, and releaseExtension
    // drops it. A null pointer means the extension does not answer that interface.
    ULONG context = 0;
    LPEXCHEXT ext = nullptr;
    IExchExtCommands* commands = nullptr;
    IExchExtUserEvents* user = nullptr;
    IExchExtSessionEvents* session = nullptr;
    IExchExtMessageEvents* message = nullptr;
    IExchExtPropertySheets* sheets = nullptr;
};

namespace {

// On success the returned pointer carries the reference QueryInterface added. On failure the
// result is null.
template <class Interface>
Interface* ask(LPEXCHEXT ext, REFIID iid) {
    void* out = nullptr;
    if (FAILED(ext->QueryInterface(iid, &out))) return nullptr;
    return static_cast<Interface*>(out);
}

// Nulls the pointer after releasing, so a second drop on the same pointer does nothing.
template <class Interface>
void drop(Interface*& pointer) {
    if (pointer != nullptr) pointer->Release();
    pointer = nullptr;
}

struct MenuItemSpec {
    UINT id;  // 0: separator
    const char* text;
};

// An item with id 0 becomes a separator, and its text is ignored.
HMENU popupOf(std::initializer_list<MenuItemSpec> items) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItemSpec& item : items) {
        if (item.id == 0) {
            AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(popup, MF_STRING, item.id, item.text);
        }
    }
    return popup;
}

// The bitmap call's return value is taken as the first image index. Each button gets the next
// index in turn, so with a first index of 4, three commands get images 4, 5 and 6.
void addButtons(HWND toolbar, std::initializer_list<int> commands) {
    const int firstImage = ToolbarAddBitmap(toolbar, static_cast<int>(commands.size()), 1);
    int image = firstImage;
    for (int command : commands) {
        TBBUTTON button{};
        button.iBitmap = image++;
        button.idCommand = command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
        ToolbarAddButtons(toolbar, 1, &button);
    }
}

bool isCompose(ULONG context) {
    return context == EECONTEXT_SENDNOTEMESSAGE || context == EECONTEXT_SENDPOSTMESSAGE;
}

// Viewer contexts mark a main window. mainWindow and the options-sheet refresh look only at these
// contexts.
bool isViewer(ULONG context) {
    return context == EECONTEXT_VIEWER || context == EECONTEXT_REMOTEVIEWER || context == EECONTEXT_SEARCHVIEWER;
}

bool isRead(ULONG context) { return context == EECONTEXT_READNOTEMESSAGE || context == EECONTEXT_READPOSTMESSAGE; }

}  // namespace

// ---- Window -------------------------------------------------------------------------

IExchExtCallback* Window::callback() const { return callback_; }

// Returns null once destroyWindow has cleared the callback, and null when the extension registered
// no modeless object.
IExchExtModeless* Window::modeless() const { return callback_ == nullptr ? nullptr : callback_->modeless(); }

// Only the Tools popup is registered by buildMenus, so other commands return null.
HMENU Window::popupFor(UINT command) const {
    for (const auto& [id, popup] : popupCommands_) {
        if (id == command) return popup;
    }
    return nullptr;
}

// ---- Host ---------------------------------------------------------------------------

OutlookHost::OutlookHost(SharedMailbox mailbox) : mailbox_(std::move(mailbox)) {}

// Destroys open windows first, then releases the session extension. The session callback is
// detached before its last Release, so any reference the extension still holds gets failures
// instead of a pointer to a destroyed host.
OutlookHost::~OutlookHost() {
    for (auto& window : windows_) {
        if (window->open_) destroyWindow(*window);
    }
    if (session_ != nullptr) releaseExtension(session_);
    if (sessionCallback_ != nullptr) {
        sessionCallback_->detach();
        sessionCallback_->Release();
    }
}

// entry_ is set only when both dlopen and dlsym succeed. On either failure, the reason is written
// to error when the caller passes one.
bool OutlookHost::loadExtension(const std::string& path, std::string* error) {
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        if (error != nullptr) *error = ::dlerror();
        return false;
    }
    void* symbol = ::dlsym(library, kExchEntryPointName);
    if (symbol == nullptr) {
        if (error != nullptr) *error = std::string("no ") + kExchEntryPointName + " in " + path;
        return false;
    }
    entry_ = reinterpret_cast<LPFNEXCHEXTENTRY>(symbol);
    return true;
}

void OutlookHost::record(ULONG context, std::string call, HRESULT result) {
    events_.push_back(HostEvent{context, std::move(call), result});
}

// Each entry is "context:call". For example, context 8 with call InitMenu gives "8:InitMenu".
std::vector<std::string> OutlookHost::eventNames() const {
    std::vector<std::string> names;
    for (const HostEvent& event : events_) names.push_back(std::to_string(event.context) + ":" + event.call);
    return names;
}

// Closed windows stay in windows_ but are left out of this list.
std::vector<Window*> OutlookHost::windows() const {
    std::vector<Window*> list;
    for (const auto& window : windows_) {
        if (window->open_) list.push_back(window.get());
    }
    return list;
}

// Returns the first open window in a viewer context, or null when there is none.
Window* OutlookHost::mainWindow() const {
    for (const auto& window : windows_) {
        if (window->open_ && isViewer(window->context_)) return window.get();
    }
    return nullptr;
}

// Returns false when the failure table plans a failure for this host step under the kind "Host".
bool OutlookHost::hostStep(const char* step) { return SUCCEEDED(mailbox_->failures->check("Host", step)); }

// The log records E_OUTOFMEMORY when the entry point returns null. Install must return exactly
// S_OK. S_FALSE or an error counts as a refusal, and the extension is released and logged before
// null is returned. The optional interfaces are queried once here and cached for later calls.
Extension* OutlookHost::createExtension(ULONG context, HostCallback* callback) {
    if (entry_ == nullptr) return nullptr;
    LPEXCHEXT ext = entry_();
    record(context, "ExchEntryPoint", ext == nullptr ? E_OUTOFMEMORY : S_OK);
    if (ext == nullptr) return nullptr;
    const HRESULT installed = ext->Install(callback, context, 0);
    record(context, "Install", installed);
    if (installed != S_OK) {
        ext->Release();
        record(context, "Release");
        return nullptr;
    }
    auto* extension = new Extension;
    extension->context = context;
    extension->ext = ext;
    extension->commands = ask<IExchExtCommands>(ext, IID_IExchExtCommands);
    extension->user = ask<IExchExtUserEvents>(ext, IID_IExchExtUserEvents);
    extension->session = ask<IExchExtSessionEvents>(ext, IID_IExchExtSessionEvents);
    extension->message = ask<IExchExtMessageEvents>(ext, IID_IExchExtMessageEvents);
    extension->sheets = ask<IExchExtPropertySheets>(ext, IID_IExchExtPropertySheets);
    return extension;
}

// The cached interfaces are released before the extension object itself. The caller's pointer is
// then nulled so it cannot be used again.
void OutlookHost::releaseExtension(Extension*& extension) {
    drop(extension->commands);
    drop(extension->user);
    drop(extension->session);
    drop(extension->message);
    drop(extension->sheets);
    extension->ext->Release();
    record(extension->context, "Release");
    delete extension;
    extension = nullptr;
}

// Runs only once. If the extension refuses the session context, session_ stays null and the
// session is not tried again.
void OutlookHost::startSession() {
    if (sessionStarted_) return;
    sessionStarted_ = true;
    sessionCallback_ = new HostCallback(this, mailbox_, EECONTEXT_SESSION, nullptr);
    session_ = createExtension(EECONTEXT_SESSION, sessionCallback_);
}

// Menus and toolbars are built before any extension is attached, so InstallCommands sees the
// finished window. The Window lives in a unique_ptr, so the returned reference and the callback's
// pointer survive later push_backs.
Window& OutlookHost::newWindow(ULONG context, const char* caption) {
    windows_.push_back(std::make_unique<Window>());
    Window& window = *windows_.back();
    window.context_ = context;
    window.open_ = true;
    window.hwnd_ = CreateHostWindow(caption, nullptr);
    buildMenus(window);
    buildToolbars(window);
    window.callback_ = new HostCallback(this, mailbox_, context, &window);
    return window;
}

// Compose windows get Send and Save and no Actions menu. Every window gets Tools and Help. The
// Tools popup is recorded under EECMDID_Tools so popupFor can return it.
void OutlookHost::buildMenus(Window& window) {
    const ULONG context = window.context_;
    HMENU bar = CreateMenu();
    HMENU file = isCompose(context)
                     ? popupOf({{kCmdSend, "&Send"}, {kCmdSave, "&Save"}, {0, nullptr}, {EECMDID_FileExit, "E&xit"}})
                     : popupOf({{EECMDID_ComposeNew, "&New"}, {0, nullptr}, {EECMDID_FileExit, "E&xit"}});
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    if (!isCompose(context)) {
        HMENU actions = popupOf({{EECMDID_ComposeNewMessage, "New &Mail Message"},
                                 {EECMDID_ComposeReply, "&Reply"},
                                 {EECMDID_ComposeReplyAll, "Reply to A&ll"},
                                 {EECMDID_ComposeForward, "For&ward"}});
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(actions), "&Actions");
    }
    HMENU tools = popupOf({{kCmdToolsOptions, "&Options..."}});
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
    window.popupCommands_.emplace_back(EECMDID_Tools, tools);
    HMENU help = popupOf({{EECMDID_HelpContents, "Microsoft Outlook &Help"},
                          {0, nullptr},
                          {EECMDID_HelpAbout, "&About Microsoft Outlook"}});
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    SetMenu(window.hwnd_, bar);
}

// Compose windows get a second, formatting toolbar. Read windows get only reply and forward
// buttons, and every other context also gets New.
void OutlookHost::buildToolbars(Window& window) {
    window.toolbar_ = CreateToolbarWindow(window.hwnd_);
    if (isCompose(window.context_)) {
        addButtons(window.toolbar_, {static_cast<int>(kCmdSend), static_cast<int>(kCmdSave)});
        window.formatting_ = CreateToolbarWindow(window.hwnd_);
        addButtons(window.formatting_, {2101, 2102});
    } else if (isRead(window.context_)) {
        addButtons(window.toolbar_, {EECMDID_ComposeReply, EECMDID_ComposeReplyAll, EECMDID_ComposeForward});
    } else {
        addButtons(window.toolbar_,
                   {EECMDID_ComposeNew, EECMDID_ComposeReply, EECMDID_ComposeReplyAll, EECMDID_ComposeForward});
    }
}

void OutlookHost::attachExtension(Window& window) {
    // A refused install leaves extension_ null. Every later event path checks for this and skips
    // the extension.
    window.extension_ = createExtension(window.context_, window.callback_);
    if (window.extension_ != nullptr && window.extension_->commands != nullptr) installCommands(window);
}

// InstallCommands with every toolbar of the window, then QueryButtonInfo for
// each button index the extension took; the buttons it describes are added.
void OutlookHost::installCommands(Window& window) {
    // Each toolbar entry starts with its base set to the current button count. The extension
    // advances itbbBase by one for each button it claims. For example, a standard toolbar with 4
    // buttons and 2 claimed gives a base of 6, so QueryButtonInfo is asked for indices 4 and 5.
    std::vector<TBENTRY> entries;
    entries.push_back(TBENTRY{window.toolbar_, EETBID_STANDARD, 0, static_cast<UINT>(ToolbarButtonCount(window.toolbar_))});
    if (window.formatting_ != nullptr) {
        entries.push_back(
            TBENTRY{window.formatting_, kFormattingToolbar, 0, static_cast<UINT>(ToolbarButtonCount(window.formatting_))});
    }
    // The original bases are saved because InstallCommands overwrites itbbBase in entries.
    std::vector<UINT> bases;
    for (const TBENTRY& entry : entries) bases.push_back(entry.itbbBase);
    // The extension advances next past the command ids it takes. The final value is kept in
    // nextCommand_.
    UINT next = kFirstExtensionCommand;
    IExchExtCommands* commands = window.extension_->commands;
    const HRESULT hr = commands->InstallCommands(window.callback_, window.hwnd_, window.menu(), &next, entries.data(),
                                                 static_cast<UINT>(entries.size()), 0);
    record(window.context_, "InstallCommands", hr);
    // On any result other than S_OK no buttons are queried, and nextCommand_ keeps its earlier
    // value.
    if (hr != S_OK) return;
    window.nextCommand_ = next;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (UINT index = bases[i]; index < entries[i].itbbBase; ++index) {
            TBBUTTON button{};
            char text[256] = {};
            const HRESULT answer = commands->QueryButtonInfo(entries[i].tbid, index, &button, text, sizeof text, 0);
            record(window.context_, "QueryButtonInfo " + std::to_string(entries[i].tbid) + " " + std::to_string(index),
                   answer);
            if (answer != S_OK) continue;
            ToolbarAddButtons(entries[i].hwnd, 1, &button);
            // The label goes on the last button, which is the one just added.
            ToolbarSetButtonText(entries[i].hwnd, ToolbarButtonCount(entries[i].hwnd) - 1, text);
        }
    }
}

// Starts the session first, then shows the Inbox folder.
Window& OutlookHost::openMainWindow(ULONG context) {
    startSession();
    Window& window = newWindow(context, "Inbox - Microsoft Outlook");
    window.folder_ = mailbox_->store.folder(kInbox);
    attachExtension(window);
    return window;
}

// With no draft, a new unsent, read message is created in Drafts, and a post context gives it the
// class IPM.Post. Only an existing draft is read into the window. For it, OnReadComplete gets
// EEME_FAILED when OnRead failed, EEME_COMPLETE_FAILED when the host's "Read" step fails, and 0
// otherwise. Unlike openRead, the window stays open after a failed OnRead.
Window& OutlookHost::openCompose(std::shared_ptr<MessageData> draft, ULONG context) {
    startSession();
    const bool existing = draft != nullptr;
    if (!existing) {
        draft = mailbox_->store.createMessage(*mailbox_->store.folder(kDrafts), MSGFLAG_UNSENT | MSGFLAG_READ);
        if (context == EECONTEXT_SENDPOSTMESSAGE) draft->props.setString(PR_MESSAGE_CLASS, "IPM.Post");
    }
    Window& window = newWindow(context, "Untitled - Message");
    window.message_ = draft;
    attachExtension(window);
    if (existing && window.extension_ != nullptr && window.extension_->message != nullptr) {
        IExchExtMessageEvents* events = window.extension_->message;
        const HRESULT read = events->OnRead(window.callback_);
        record(context, "OnRead", read);
        const ULONG flags = FAILED(read) ? EEME_FAILED : (hostStep("Read") ? 0 : EEME_COMPLETE_FAILED);
        record(context, "OnReadComplete", events->OnReadComplete(window.callback_, flags));
    }
    return window;
}

Window& OutlookHost::openRead(std::shared_ptr<MessageData> message, ULONG context) {
    startSession();
    Window& window = newWindow(context, "Message");
    window.message_ = std::move(message);
    attachExtension(window);
    if (window.extension_ != nullptr && window.extension_->message != nullptr) {
        IExchExtMessageEvents* events = window.extension_->message;
        const HRESULT read = events->OnRead(window.callback_);
        record(context, "OnRead", read);
        // A failed OnRead still gets its OnReadComplete before the window is destroyed. The
        // returned reference then names a closed window.
        if (FAILED(read)) {
            record(context, "OnReadComplete", events->OnReadComplete(window.callback_, EEME_FAILED));
            destroyWindow(window);
            return window;
        }
        const ULONG flags = hostStep("Read") ? 0 : EEME_COMPLETE_FAILED;
        record(context, "OnReadComplete", events->OnReadComplete(window.callback_, flags));
    }
    return window;
}

// The selection is stored even when no extension listens. OnSelectionChange returns nothing, so it
// is logged without a result.
void OutlookHost::select(Window& main, std::vector<std::shared_ptr<MessageData>> messages) {
    main.selection_ = std::move(messages);
    if (main.extension_ != nullptr && main.extension_->user != nullptr) {
        main.extension_->user->OnSelectionChange(main.callback_);
        record(main.context_, "OnSelectionChange");
    }
}

void OutlookHost::initMenu(Window& window) {
    if (window.extension_ != nullptr && window.extension_->commands != nullptr) {
        window.extension_->commands->InitMenu(window.callback_);
        record(window.context_, "InitMenu");
    }
}

// Any answer other than S_OK gives an empty string. The buffer is zeroed first, so text the
// extension leaves unterminated within the first 511 bytes still ends there.
std::string OutlookHost::helpText(Window& window, UINT command, ULONG kind) {
    if (window.extension_ == nullptr || window.extension_->commands == nullptr) return {};
    char text[512] = {};
    const HRESULT hr = window.extension_->commands->QueryHelpText(command, kind, text, sizeof text);
    record(window.context_, "QueryHelpText " + std::to_string(command), hr);
    return hr == S_OK ? std::string(text) : std::string();
}

// A viewer uses its first selected message, and any other window uses its own message. With
// neither, the draft is blank. Forward prefixes "FW: " and both replies prefix "RE: ", so a
// subject of "Hi" becomes "RE: Hi". Plain, HTML and compressed RTF bodies are copied when present.
Window& OutlookHost::openReply(Window& from, UINT command) {
    std::shared_ptr<MessageData> original =
        isViewer(from.context_) ? (from.selection_.empty() ? nullptr : from.selection_.front()) : from.message_;
    auto draft = mailbox_->store.createMessage(*mailbox_->store.folder(kDrafts), MSGFLAG_UNSENT | MSGFLAG_READ);
    if (original) {
        const std::string prefix = command == EECMDID_ComposeForward ? "FW: " : "RE: ";
        draft->props.setString(PR_SUBJECT, prefix + original->props.string(PR_SUBJECT).value_or(""));
        for (ULONG tag : {PR_BODY, PR_BODY_HTML, PR_RTF_COMPRESSED}) {
            if (const SPropValue* value = original->props.find(tag)) draft->props.set(*value);
        }
    }
    return openCompose(draft);
}

// The extension gets the command first. An answer of S_OK means it handled the command, and the
// host's own action is skipped.
CommandResult OutlookHost::doCommand(Window& window, UINT command) {
    CommandResult result;
    if (window.extension_ != nullptr && window.extension_->commands != nullptr) {
        result.extensionResult = window.extension_->commands->DoCommand(window.callback_, command);
        record(window.context_, "DoCommand " + std::to_string(command), result.extensionResult);
    }
    if (result.extensionResult == S_OK) return result;
    switch (command) {
        case EECMDID_ComposeNew:
        case EECMDID_ComposeNewMessage:
            result.opened = &openCompose();
            break;
        case EECMDID_ComposeReply:
        case EECMDID_ComposeReplyAll:
        case EECMDID_ComposeForward:
            result.opened = &openReply(window, command);
            break;
        case kCmdSend:
            // A Send command counts as closing the window only when the message was actually sent.
            result.closed = send(window).sent;
            break;
        case kCmdSave:
            saveDraft(window);
            break;
        case kCmdToolsOptions:
            openOptionsSheet();
            break;
        case EECMDID_SystemClose:
            destroyWindow(window);
            result.closed = true;
            break;
        // Closes every open window, including this one.
        case EECMDID_FileExit:
            for (auto& other : windows_) {
                if (other->open_) destroyWindow(*other);
            }
            result.closed = true;
            break;
        default:
            break;
    }
    return result;
}

// Runs the send stages in order: OnCheckNames, the host's "CheckNames" step, OnCheckNamesComplete,
// OnSubmit, OnWrite, the "Write" step, OnWriteComplete, the "Submit" step, then the move to Sent
// Items and OnSubmitComplete. The first stage that fails ends the send, and its name is stored in
// stoppedAt.
SendResult OutlookHost::send(Window& compose) {
    SendResult result;
    if (!compose.open_ || !compose.message_) {
        result.stoppedAt = "no message";
        return result;
    }
    const ULONG context = compose.context_;
    IExchExtMessageEvents* events =
        compose.extension_ != nullptr ? compose.extension_->message : nullptr;
    HostCallback* callback = compose.callback_;
    // Without message events no call is made, and the result is S_FALSE. This succeeds but is not
    // S_OK, so the host steps alone decide each stage.
    auto call = [&](const char* name, auto&& invoke) {
        if (events == nullptr) return S_FALSE;
        const HRESULT hr = invoke();
        record(context, name, hr);
        return hr;
    };
    auto complete = [&](const char* name, auto&& invoke) {
        if (events == nullptr) return;
        record(context, name, invoke());
    };

    const HRESULT checked = call("OnCheckNames", [&] { return events->OnCheckNames(callback); });
    const bool namesOk = SUCCEEDED(checked) && hostStep("CheckNames");
    complete("OnCheckNamesComplete", [&] {
        // The flag is 0 on success, EEME_FAILED when the extension failed, and
        // EEME_COMPLETE_FAILED when only the host's step failed.
        return events->OnCheckNamesComplete(callback, namesOk ? 0 : (FAILED(checked) ? EEME_FAILED : EEME_COMPLETE_FAILED));
    });
    if (!namesOk) {
        result.stoppedAt = FAILED(checked) ? "OnCheckNames" : "CheckNames";
        return result;
    }

    auto submitComplete = [&](ULONG flags) {
        if (events == nullptr) return;
        events->OnSubmitComplete(callback, flags);
        record(context, "OnSubmitComplete");
    };
    // A failed OnSubmit skips writing. OnSubmitComplete still follows, with EEME_FAILED.
    if (FAILED(call("OnSubmit", [&] { return events->OnSubmit(callback); }))) {
        submitComplete(EEME_FAILED);
        result.stoppedAt = "OnSubmit";
        return result;
    }
    const HRESULT wrote = call("OnWrite", [&] { return events->OnWrite(callback); });
    // S_OK from OnWrite: the extension wrote the message itself.
    const bool writeOk = SUCCEEDED(wrote) && (wrote == S_OK || hostStep("Write"));
    // saves counts each successful write, whether the extension or the host wrote the message.
    if (writeOk) ++compose.message_->saves;
    const HRESULT written = call("OnWriteComplete", [&] {
        return events->OnWriteComplete(callback, writeOk ? 0 : EEME_COMPLETE_FAILED);
    });
    // A failure returned by OnWriteComplete itself also stops the send. stoppedAt then names
    // OnWriteComplete.
    if (!writeOk || FAILED(written)) {
        submitComplete(EEME_FAILED);
        result.stoppedAt = !writeOk ? (FAILED(wrote) ? "OnWrite" : "Write") : "OnWriteComplete";
        return result;
    }
    if (!hostStep("Submit")) {
        submitComplete(EEME_FAILED);
        result.stoppedAt = "Submit";
        return result;
    }
    // UNSENT is cleared and SUBMIT and READ are set. For example, UNSENT|READ becomes SUBMIT|READ.
    const ULONG flags = (compose.message_->messageFlags() & ~MSGFLAG_UNSENT) | MSGFLAG_SUBMIT | MSGFLAG_READ;
    compose.message_->props.setLong(PR_MESSAGE_FLAGS, static_cast<LONG>(flags));
    mailbox_->store.move(compose.message_, *mailbox_->store.folder(kSentItems));
    submitComplete(0);
    // The window closes only after OnSubmitComplete, so the callback is still attached during that
    // call.
    destroyWindow(compose);
    result.sent = true;
    return result;
}

// Uses the same write and OnWriteComplete rule as send, with no name check or submit, and leaves
// the window open.
bool OutlookHost::saveDraft(Window& compose) {
    if (!compose.open_ || !compose.message_) return false;
    IExchExtMessageEvents* events = compose.extension_ != nullptr ? compose.extension_->message : nullptr;
    HRESULT wrote = S_FALSE;
    if (events != nullptr) {
        wrote = events->OnWrite(compose.callback_);
        record(compose.context_, "OnWrite", wrote);
    }
    const bool ok = SUCCEEDED(wrote) && (wrote == S_OK || hostStep("Write"));
    if (ok) ++compose.message_->saves;
    if (events != nullptr) {
        record(compose.context_, "OnWriteComplete",
               events->OnWriteComplete(compose.callback_, ok ? 0 : EEME_COMPLETE_FAILED));
    }
    return ok;
}

// The message lands in the Inbox with flags 0 and is filled before OnDelivery, so the extension
// sees its properties. It is the session callback's object only while OnDelivery runs.
std::shared_ptr<MessageData> OutlookHost::deliver(std::function<void(MessageData&)> fill) {
    startSession();
    auto message = mailbox_->store.createMessage(*mailbox_->store.folder(kInbox), 0);
    if (fill) fill(*message);
    if (session_ != nullptr && session_->session != nullptr) {
        sessionCallback_->setObject(message);
        record(EECONTEXT_SESSION, "OnDelivery", session_->session->OnDelivery(sessionCallback_));
        sessionCallback_->setObject(nullptr);
    }
    return message;
}

void OutlookHost::openOptionsSheet(std::function<void()> whileOpen) {
    startSession();
    // The options sheet gets its own callback and extension instance, separate from the session
    // and the windows.
    auto* callback = new HostCallback(this, mailbox_, EECONTEXT_PROPERTYSHEETS, nullptr);
    Extension* sheet = createExtension(EECONTEXT_PROPERTYSHEETS, callback);
    ULONG pages = 0;
    if (sheet != nullptr && sheet->sheets != nullptr) {
        pages = sheet->sheets->GetMaxPageCount(EEPS_TOOLSOPTIONS);
        // The page count is logged in the result column.
        record(EECONTEXT_PROPERTYSHEETS, "GetMaxPageCount " + std::to_string(EEPS_TOOLSOPTIONS), static_cast<HRESULT>(pages));
        if (pages > 0) {
            // Page records are the host's business; the extension only counts them.
            ULONG given = 0;
            record(EECONTEXT_PROPERTYSHEETS, "GetPages",
                   sheet->sheets->GetPages(callback, EEPS_TOOLSOPTIONS, nullptr, &given));
            sheet->sheets->FreePages(nullptr, EEPS_TOOLSOPTIONS, given);
            record(EECONTEXT_PROPERTYSHEETS, "FreePages");
        }
    }
    // whileOpen runs while the sheet extension is still installed.
    if (whileOpen) whileOpen();
    if (sheet != nullptr) releaseExtension(sheet);
    callback->detach();
    callback->Release();
    // Each open viewer is re-selected with its current selection, so its extension hears
    // OnSelectionChange after the options close.
    for (auto& window : windows_) {
        if (window->open_ && isViewer(window->context_)) select(*window, window->selection_);
    }
}

// An S_OK answer to EECMDID_SystemClose from the extension keeps the window open, and false is
// returned.
bool OutlookHost::closeWindow(Window& window) {
    if (!window.open_) return false;
    if (window.extension_ != nullptr && window.extension_->commands != nullptr) {
        const HRESULT hr = window.extension_->commands->DoCommand(window.callback_, EECMDID_SystemClose);
        record(window.context_, "DoCommand " + std::to_string(EECMDID_SystemClose), hr);
        if (hr == S_OK) return false;
    }
    destroyWindow(window);
    return true;
}

// Does nothing on a closed window. The extension is released before the callback is detached and
// released, so references the extension kept fail instead of reaching this window. The Window
// object itself stays in windows_.
void OutlookHost::destroyWindow(Window& window) {
    if (!window.open_) return;
    window.open_ = false;
    if (window.extension_ != nullptr) releaseExtension(window.extension_);
    window.callback_->detach();
    window.callback_->Release();
    window.callback_ = nullptr;
    DestroyWindow(window.hwnd_);
    window.hwnd_ = nullptr;
    window.toolbar_ = nullptr;
    window.formatting_ = nullptr;
    window.popupCommands_.clear();
}

void OutlookHost::exit() {
    if (Window* main = mainWindow()) {
        // When the main window's extension handles FileExit, nothing closes. Otherwise doCommand
        // has already closed every window.
        if (doCommand(*main, EECMDID_FileExit).extensionResult == S_OK) return;
    }
    // This loop covers the case where no main window is open to receive FileExit.
    for (auto& window : windows_) {
        if (window->open_) destroyWindow(*window);
    }
    if (session_ != nullptr) releaseExtension(session_);
}

}  // namespace selvane::outlook::host
