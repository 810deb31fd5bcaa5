// A small in-process stand-in for the Outlook side of one window context: the
// callback the add-in talks to, a menu bar with the commands the add-in
// positions itself by, an optional standard toolbar, and the environment
// (registry, version file, editor preference, user interface) of a test.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extension/extension_object.h"
#include "selvane/outlook/win.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::mailward::testing {

class FakeModelessCallback final : public IExchExtModelessCallback {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override;
    HRESULT EnableModeless(HWND, BOOL) override { return S_OK; }
    HRESULT AddWindow() override { return S_OK; }
    HRESULT ReleaseWindow() override { return S_OK; }

    ULONG references = 1;
    bool* destroyed = nullptr;
};

class FakeCallback final : public IExchExtCallback {
public:
    FakeCallback(bool withToolbar = true);
    ~FakeCallback();
    FakeCallback(const FakeCallback&) = delete;
    FakeCallback& operator=(const FakeCallback&) = delete;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetVersion(ULONG* version, ULONG) override;
    HRESULT GetWindow(HWND* window) override;
    HRESULT GetMenu(HMENU* menu) override;
    HRESULT GetToolbar(ULONG tbid, HWND* toolbar) override;
    HRESULT GetSession(LPMAPISESSION*, LPADRBOOK*) override { return E_NOTIMPL; }
    HRESULT GetObject(LPMDB*, LPMAPIPROP*) override { return E_NOTIMPL; }
    HRESULT GetSelectionCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT GetSelectionItem(ULONG, ULONG*, LPENTRYID*, ULONG*, LPSTR, ULONG, ULONG*, ULONG) override {
        return E_NOTIMPL;
    }
    HRESULT GetMenuPos(ULONG command, HMENU* menu, ULONG* first, ULONG* last, ULONG) override;
    HRESULT GetRecipients(LPADRLIST*) override { return E_NOTIMPL; }
    HRESULT SetRecipients(LPADRLIST) override { return E_NOTIMPL; }
    HRESULT RegisterModeless(IExchExtModeless* handler, IExchExtModelessCallback** callback) override;

    // Runs InstallCommands the way Outlook does: standard toolbar entry with
    // free button indices from `buttonBase`, ids from `nextId`.
    HRESULT installCommands(ExtensionObject& extension, UINT& nextId, UINT buttonBase = 20);

    HWND window = nullptr;
    HMENU menuBar = nullptr;
    HMENU toolsMenu = nullptr;
    HMENU helpMenu = nullptr;
    HWND toolbar = nullptr;
    std::optional<ULONG> failMenuPosFor;
    IExchExtModeless* registeredHandler = nullptr;
    bool modelessCallbackDestroyed = false;
};

// Registry, Outlook version, editor preference, semaphore scope, headless UI,
// temporary folder and recording Simple MAPI of one test; the add-in-wide
// state starts fresh.
class OutlookEnvironment {
public:
    OutlookEnvironment();
    ~OutlookEnvironment();

    // Places outlook.exe with this version under App Paths ("" leaves no
    // version file, so the version cannot be read).
    void setOutlookVersion(const std::string& version, bool trailingSeparator = true);
    // EditorPreference under Office\<officeVersion>\Outlook\Options\Mail.
    void setEditorPreference(const std::string& officeVersion, std::uint32_t value);
    void useWordEditor(bool word);

    ui::HeadlessUi& ui() { return *ui_; }
    const platform::testing::ScratchFolder& folder() const { return folder_; }
    // The mails handed to Simple MAPI (the recording double) so far.
    std::vector<platform::testing::RecordedCall> mailsSent() const;

private:
    platform::testing::ScratchFolder folder_;
    platform::testing::ScopedEnv registry_;
    platform::testing::ScopedEnv semaphores_;
    platform::testing::ScopedEnv mapiLibrary_;
    platform::testing::ScopedEnv mapiRecord_;
    platform::testing::ScopedEnv tmp_;
    ui::ScopedHeadlessUi ui_;
    std::string versionText_ = "11.0";
};

// An extension object as Outlook holds it: from the entry point until the
// final Release.
struct ExtensionDeleter {
    void operator()(ExtensionObject* extension) const { extension->Release(); }
};
using ExtensionPtr = std::unique_ptr<ExtensionObject, ExtensionDeleter>;
ExtensionPtr NewExtension();

// Menu item states by the add-in's command id.
bool MenuChecked(HMENU menu, UINT id);
bool MenuGreyed(HMENU menu, UINT id);
// The texts of a menu's items in order ("-" for a separator).
std::vector<std::string> MenuTexts(HMENU menu);

}  // namespace selvane::mailward::testing
