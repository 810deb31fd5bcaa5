// The Outlook stand-in: loads an extension library, calls its entry point
// once per window context, and drives it through the events Outlook sends
// when the user opens windows, sends, saves, reads, selects, runs commands,
// receives mail and closes windows. Every call to the extension is logged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "selvane/mapi/exchext.h"
#include "selvane/outlook/host/objects.h"
#include "selvane/outlook/host/store.h"
#include "selvane/outlook/win.h"

namespace selvane::outlook::host {

// Host commands on the menus and toolbars besides the EECMDID_ ones.
inline constexpr UINT kCmdSend = 2001;
inline constexpr UINT kCmdSave = 2002;
inline constexpr UINT kCmdToolsOptions = 2003;
// The first command id handed to InstallCommands in every window.
inline constexpr UINT kFirstExtensionCommand = 5000;
// The formatting toolbar of compose windows, offered after the standard one.
inline constexpr ULONG kFormattingToolbar = 2;

class OutlookHost;
class HostCallback;
struct Extension;

// One call of the host into the extension.
struct HostEvent {
    ULONG context = 0;
    std::string call;      // "Install", "OnSubmit", "DoCommand 5000", ...
    HRESULT result = S_OK; // S_OK for calls without a result
};

// A main window or a note window (compose, read, post).
class Window {
public:
    ULONG context() const { return context_; }
    bool isOpen() const { return open_; }
    HWND hwnd() const { return hwnd_; }
    HMENU menu() const { return GetMenu(hwnd_); }
    HWND toolbar() const { return toolbar_; }
    HWND formattingToolbar() const { return formatting_; }
    // The message of a note window; the open folder of a main window.
    const std::shared_ptr<MessageData>& message() const { return message_; }
    const std::shared_ptr<FolderData>& folder() const { return folder_; }
    const std::vector<std::shared_ptr<MessageData>>& selection() const { return selection_; }
    // Whether the extension took part (Install answered S_OK).
    bool extensionInstalled() const { return extension_ != nullptr; }
    // The command ids the extension took: [first, next).
    UINT firstExtensionCommand() const { return kFirstExtensionCommand; }
    UINT nextExtensionCommand() const { return nextCommand_; }
    IExchExtCallback* callback() const;
    // The modeless handler the extension registered, if any.
    IExchExtModeless* modeless() const;
    // The popup a host command such as EECMDID_Tools stands for.
    HMENU popupFor(UINT command) const;

private:
    friend class OutlookHost;
    ULONG context_ = 0;
    bool open_ = false;
    HWND hwnd_ = nullptr;
    HWND toolbar_ = nullptr;
    HWND formatting_ = nullptr;
    std::shared_ptr<MessageData> message_;
    std::shared_ptr<FolderData> folder_;
    std::vector<std::shared_ptr<MessageData>> selection_;
    UINT nextCommand_ = kFirstExtensionCommand;
    std::vector<std::pair<UINT, HMENU>> popupCommands_;  // popups named by a command (EECMDID_Tools)
    HostCallback* callback_ = nullptr;
    Extension* extension_ = nullptr;
};

// How a send ended.
struct SendResult {
    bool sent = false;
    std::string stoppedAt;  // the event or host step that stopped it
};

// What a command led to.
struct CommandResult {
    HRESULT extensionResult = S_FALSE;  // S_OK: the extension consumed it
    Window* opened = nullptr;           // a compose window the host opened
    bool closed = false;
};

class OutlookHost {
public:
    explicit OutlookHost(SharedMailbox mailbox = std::make_shared<Mailbox>());
    ~OutlookHost();
    OutlookHost(const OutlookHost&) = delete;
    OutlookHost& operator=(const OutlookHost&) = delete;

    Mailbox& mailbox() { return *mailbox_; }
    const SharedMailbox& sharedMailbox() const { return mailbox_; }
    FailureTable& failures() { return *mailbox_->failures; }

    // The version the callbacks' GetVersion reports: major in the high byte.
    void setVersion(ULONG major, ULONG minor) { version_ = (major << 24) | (minor << 16); }

    // dlopen of the extension library and look-up of ExchEntryPoint. The
    // library stays mapped for the life of the process, as in Outlook.
    bool loadExtension(const std::string& path, std::string* error = nullptr);
    // Hands the host an entry point directly (for code linked into a test).
    void useEntryPoint(LPFNEXCHEXTENTRY entry) { entry_ = entry; }

    // Context 1; done by openMainWindow when not yet done.
    void startSession();
    // Context 2 over the Inbox; 3 (remote viewer) and 4 (search viewer) open
    // the same kind of window under their own context.
    Window& openMainWindow(ULONG context = EECONTEXT_VIEWER);
    // Context 6 (8 for a post): a new message in Drafts, or the draft given.
    Window& openCompose(std::shared_ptr<MessageData> draft = nullptr, ULONG context = EECONTEXT_SENDNOTEMESSAGE);
    // Context 7 (9 for a post): OnRead, the host's read, OnReadComplete.
    Window& openRead(std::shared_ptr<MessageData> message, ULONG context = EECONTEXT_READNOTEMESSAGE);

    // The selection of a main window changes: OnSelectionChange.
    void select(Window& main, std::vector<std::shared_ptr<MessageData>> messages);
    // The user opens the window's menus: InitMenu.
    void initMenu(Window& window);
    // The user picks a command: DoCommand, then the host's own handling when
    // the extension lets it (new message, reply, forward, send, save, exit,
    // close, Tools > Options).
    CommandResult doCommand(Window& window, UINT command);
    // The QueryHelpText answer for a command (empty when S_FALSE).
    std::string helpText(Window& window, UINT command, ULONG kind);

    // Send from a compose window: OnCheckNames, OnCheckNamesComplete,
    // OnSubmit, OnWrite, the host's write, OnWriteComplete, the host's
    // submission (to Sent Items), OnSubmitComplete; the window then closes.
    SendResult send(Window& compose);
    // Save a draft: OnWrite, the host's write, OnWriteComplete.
    bool saveDraft(Window& compose);
    // New mail arrives in the Inbox, unread: OnDelivery in the session context.
    std::shared_ptr<MessageData> deliver(std::function<void(MessageData&)> fill = {});
    // Tools > Options: context 12, GetMaxPageCount(EEPS_TOOLSOPTIONS), pages,
    // `whileOpen`, the sheet closes; then the main windows hear
    // OnSelectionChange, as Outlook's explorer does when it gets the focus back.
    void openOptionsSheet(std::function<void()> whileOpen = {});
    // DoCommand(EECMDID_SystemClose), unless the extension consumes it, then
    // the extension object is released and the window destroyed.
    bool closeWindow(Window& window);
    // DoCommand(EECMDID_FileExit) in the main window, then every window and
    // the session close.
    void exit();

    const std::vector<HostEvent>& events() const { return events_; }
    // "context:call" for each event, such as "6:OnSubmit".
    std::vector<std::string> eventNames() const;
    void clearEvents() { events_.clear(); }
    std::vector<Window*> windows() const;
    Window* mainWindow() const;

    // Used by the callbacks.
    ULONG version() const { return version_; }
    void record(ULONG context, std::string call, HRESULT result = S_OK);

private:
    Window& newWindow(ULONG context, const char* caption);
    void buildMenus(Window& window);
    void buildToolbars(Window& window);
    void attachExtension(Window& window);
    void installCommands(Window& window);
    Extension* createExtension(ULONG context, HostCallback* callback);
    void releaseExtension(Extension*& extension);
    void destroyWindow(Window& window);
    Window& openReply(Window& from, UINT command);
    bool hostStep(const char* step);

    SharedMailbox mailbox_;
    ULONG version_ = 11u << 24;
    LPFNEXCHEXTENTRY entry_ = nullptr;
    std::vector<std::unique_ptr<Window>> windows_;
    Extension* session_ = nullptr;
    HostCallback* sessionCallback_ = nullptr;
    bool sessionStarted_ = false;
    std::vector<HostEvent> events_;
};

}  // namespace selvane::outlook::host
