/*
 * Implements the Outlook-side test doubles: FakeCallback builds a real host window with File,
 * Tools and Help popups and an optional standard toolbar, and answers the add-in's callback
 * queries from those handles. It holds a reference to the modeless handler registered last and
 * hands out a self-deleting FakeModelessCallback whose destruction it records. OutlookEnvironment
 * uses scoped environment variables to point the registry, semaphore scope, Simple MAPI library
 * and its record file, and TMP at one test's scratch folder. It also clears the add-in-wide state
 * on both construction and destruction and installs an outlook.exe with a version file and App
 * Paths entry. Free helpers read menu item states and texts.
 */
#include "fake_outlook.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "extension/addin_state.h"
#include "extension/outlook_version.h"
#include "selvane/platform/registry.h"

namespace selvane::mailward::testing {

namespace reg = platform::registry;

// The count is read into `left` before `delete this`, because the object is gone afterwards. At
// zero, the owner's flag is set through `destroyed`, so a test can see that the add-in released
// its last reference.
ULONG FakeModelessCallback::Release() {
    const ULONG left = --references;
    if (left == 0) {
        if (destroyed != nullptr) *destroyed = true;
        delete this;
    }
    return left;
}

// The popups are attached to the window through the menu bar and SetMenu. Destroying the window in
// the destructor is therefore what frees them; no handle is freed on its own.
FakeCallback::FakeCallback(bool withToolbar) {
    window = CreateHostWindow("Outlook", nullptr);
    menuBar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, EECMDID_FileExit, "E&xit");
    toolsMenu = CreatePopupMenu();
    AppendMenuA(toolsMenu, MF_STRING, 500, "&Options...");
    helpMenu = CreatePopupMenu();
    AppendMenuA(helpMenu, MF_STRING, EECMDID_HelpContents, "Microsoft Outlook &Help");
    AppendMenuA(helpMenu, MF_STRING, EECMDID_HelpAbout, "&About Microsoft Outlook");
    AppendMenuA(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu), "&Tools");
    AppendMenuA(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(helpMenu), "&Help");
    SetMenu(window, menuBar);
    if (withToolbar) toolbar = CreateToolbarWindow(window);
}

// Drops the reference RegisterModeless took on the last registered handler before the window is
// destroyed.
FakeCallback::~FakeCallback() {
    if (registeredHandler != nullptr) registeredHandler->Release();
    DestroyWindow(window);
}

// Major 11 in the high byte and minor 0, the same layout OutlookHost::setVersion builds with major
// << 24.
HRESULT FakeCallback::GetVersion(ULONG* version, ULONG) {
    *version = 0x0B000000;
    return S_OK;
}

HRESULT FakeCallback::GetWindow(HWND* out) {
    *out = window;
    return S_OK;
}

HRESULT FakeCallback::GetMenu(HMENU* menu) {
    *menu = menuBar;
    return S_OK;
}

// Only the standard toolbar id is served, and only when the constructor made one, so
// FakeCallback(false) makes every GetToolbar call fail.
HRESULT FakeCallback::GetToolbar(ULONG tbid, HWND* out) {
    if (tbid != EETBID_STANDARD || toolbar == nullptr) return E_FAIL;
    *out = toolbar;
    return S_OK;
}

// A test sets failMenuPosFor to make the lookup of one command fail. Tools is answered with its
// position in the bar: with File before it, that is 1.
HRESULT FakeCallback::GetMenuPos(ULONG command, HMENU* menu, ULONG* first, ULONG* last, ULONG) {
    if (failMenuPosFor && *failMenuPosFor == command) return E_FAIL;
    if (command == EECMDID_Tools) {
        // The Tools menu is a popup of the menu bar; popups carry no id.
        for (int i = 0; i < GetMenuItemCount(menuBar); ++i) {
            if (GetSubMenu(menuBar, i) == toolsMenu) {
                *menu = menuBar;
                *first = *last = static_cast<ULONG>(i);
                return S_OK;
            }
        }
        return E_FAIL;
    }
    HMENU holder = nullptr;
    int position = 0;
    // Any other command is looked up anywhere under the menu bar by FindMenuCommand; a command
    // that is not found fails with E_FAIL.
    if (!FindMenuCommand(menuBar, command, &holder, &position)) return E_FAIL;
    *menu = holder;
    // A single command is its own range, as Outlook reports it.
    *first = *last = static_cast<ULONG>(position);
    return S_OK;
}

// The new handler is AddRef'd before the old one is released, so registering the same handler
// twice never takes its count through zero. Each call creates a new FakeModelessCallback whose
// starting count of 1 belongs to the caller.
HRESULT FakeCallback::RegisterModeless(IExchExtModeless* handler, IExchExtModelessCallback** callback) {
    handler->AddRef();
    if (registeredHandler != nullptr) registeredHandler->Release();
    registeredHandler = handler;
    auto* modeless = new FakeModelessCallback;
    modeless->destroyed = &modelessCallbackDestroyed;
    *callback = modeless;
    return S_OK;
}

// Without a toolbar the vector is empty, so a count of 0 is passed together with a data pointer
// that may be null.
HRESULT FakeCallback::installCommands(ExtensionObject& extension, UINT& nextId, UINT buttonBase) {
    std::vector<TBENTRY> entries;
    if (toolbar != nullptr) entries.push_back({toolbar, EETBID_STANDARD, 0, buttonBase});
    return extension.InstallCommands(this, window, menuBar, &nextId, entries.data(),
                                     static_cast<UINT>(entries.size()), 0);
}

namespace {

// The process id together with a per-process counter gives each environment its own semaphore
// scope, even when several test processes run at once. The counter is atomic, so concurrent
// constructions never get the same number.
std::string UniqueScope() {
    static std::atomic<int> counter{0};
    return "test" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Truncation means that a shorter text leaves no tail from a longer one written earlier.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

// Members are built in declaration order, folder_ first, so its File paths are available for the
// scoped variables. The body then clears the add-in-wide state so that nothing carries over from
// an earlier test.
OutlookEnvironment::OutlookEnvironment()
    : registry_("SELVANE_REGISTRY_DIR", folder_.File("registry")),
      semaphores_("SELVANE_SEMAPHORE_SCOPE", UniqueScope()),
      mapiLibrary_("SELVANE_MAPI_LIBRARY", SELVANE_MAPI_RECORDING_LIBRARY),
      mapiRecord_("SELVANE_MAPI_RECORD", folder_.File("mapi.record")),
      tmp_("TMP", folder_.path()) {
    Addin() = AddinState{};
    setOutlookVersion("11.0");
}

// Re-reads the whole record file on each call and keeps only the MAPISendMail calls, in the order
// they were recorded.
std::vector<platform::testing::RecordedCall> OutlookEnvironment::mailsSent() const {
    std::vector<platform::testing::RecordedCall> mails;
    for (platform::testing::RecordedCall& call : platform::testing::ReadCallRecords(folder_.File("mapi.record"))) {
        if (call.name == "MAPISendMail") mails.push_back(std::move(call));
    }
    return mails;
}

// Clears the add-in-wide state again, so a test that fails part-way leaves nothing behind for the
// next one.
OutlookEnvironment::~OutlookEnvironment() { Addin() = AddinState{}; }

// Any earlier .version file is removed first, so a version of "" really leaves none. By default
// the Path value ends in "/".
void OutlookEnvironment::setOutlookVersion(const std::string& version, bool trailingSeparator) {
    const std::string programFolder = folder_.File("Office");
    std::filesystem::create_directories(programFolder);
    const std::string program = programFolder + "/" + std::string(kOutlookProgramName);
    WriteText(program, "program");
    std::filesystem::remove(program + ".version");
    if (!version.empty()) WriteText(program + ".version", version + "\n");
    reg::Key key;
    reg::Key::Create(reg::Root::LocalMachine, kOutlookAppPathsKey, key);
    key.WriteString("Path", trailingSeparator ? programFolder + "/" : programFolder);
}

void OutlookEnvironment::setEditorPreference(const std::string& officeVersion, std::uint32_t value) {
    reg::Key key;
    reg::Key::Create(reg::Root::CurrentUser,
                     "Software\\Microsoft\\Office\\" + officeVersion + "\\Outlook\\Options\\Mail", key);
    key.WriteDword("EditorPreference", value);
}

// Always writes under Office "11.0": the first value for Word, the second otherwise.
void OutlookEnvironment::useWordEditor(bool word) { setEditorPreference("11.0", word ? 0x00020001u : 0x00020000u); }

// The ExtensionDeleter ends the object's life with Release, never with delete.
ExtensionPtr NewExtension() {
    return ExtensionPtr(new ExtensionObject);
}

bool MenuChecked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

bool MenuGreyed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// Each separator is reported as "-". Longer texts are cut to the 127 characters that fit in the
// buffer.
std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
            texts.emplace_back("-");
            continue;
        }
        char buffer[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
        texts.emplace_back(buffer);
    }
    return texts;
}

}  // namespace selvane::mailward::testing
