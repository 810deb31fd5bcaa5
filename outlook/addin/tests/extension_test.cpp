// The extension object's life in Outlook: interfaces and references, the
// contexts it takes part in, Outlook's version and editor, the semaphores,
// and the events it answers itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "extension/addin_state.h"
#include "extension/load_semaphores.h"
#include "extension/outlook_version.h"
#include "fake_outlook.h"
#include "options/options_store.h"
#include "selvane/platform/registry.h"

namespace selvane::mailward {
namespace {

using testing::ExtensionPtr;
using testing::FakeCallback;
using testing::NewExtension;

class Extension : public ::testing::Test {
protected:
    // Every message-box answer or dialog script a test queues must be used up by the end, so
    // queuing an answer also proves that the box was shown.
    ~Extension() override { EXPECT_EQ(env.ui().pending(), 0u); }

    // The flags argument is always 0 here. The result is what the tests compare: S_OK when the
    // object takes part in the context, and S_FALSE when it declines.
    HRESULT install(ExtensionObject& extension, ULONG context) { return extension.Install(&callback, context, 0); }

    testing::OutlookEnvironment env;
    FakeCallback callback;
};

// Casting to each listed interface gives the address QueryInterface must return, so IUnknown and
// IExchExt are expected at the same address.
TEST_F(Extension, EveryInterfaceIsTheOneObject) {
    ExtensionPtr extension = NewExtension();
    const std::vector<std::pair<IID, void*>> cases{
        {IID_IUnknown, static_cast<IExchExt*>(extension.get())},
        {IID_IExchExt, static_cast<IExchExt*>(extension.get())},
        {IID_IExchExtCommands, static_cast<IExchExtCommands*>(extension.get())},
        {IID_IExchExtUserEvents, static_cast<IExchExtUserEvents*>(extension.get())},
        {IID_IExchExtSessionEvents, static_cast<IExchExtSessionEvents*>(extension.get())},
        {IID_IExchExtMessageEvents, static_cast<IExchExtMessageEvents*>(extension.get())},
        {IID_IExchExtPropertySheets, static_cast<IExchExtPropertySheets*>(extension.get())},
    };
    for (const auto& [iid, expected] : cases) {
        void* out = nullptr;
        ASSERT_EQ(extension->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, expected);
        // Each interface's Release acts on the one object.
        EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 1u);
    }
    for (const IID& other : {IID_IExchExtModeless, IID_IExchExtCallback, OleGuid(0x00020D16)}) {
        // Seeded non-null so the next check proves that a refused query writes null rather than
        // leaving the pointer as it was.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(extension->QueryInterface(other, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(Extension, ReleaseReturnsThePreviousCountAndEndsTheObjectAtZero) {
    auto* extension = new ExtensionObject;
    // Constructing the object alone already raises the process-wide object count to 1.
    EXPECT_EQ(Addin().objectCount, 1);
    // The counts checked here: two AddRefs answer 1 and 2, and the three Releases answer 2, 1 and
    // 0. objectCount stays at 1 until the last Release, after which the object must not be
    // touched.
    EXPECT_EQ(extension->AddRef(), 1u);
    EXPECT_EQ(extension->AddRef(), 2u);
    EXPECT_EQ(extension->Release(), 2u);
    EXPECT_EQ(extension->Release(), 1u);
    EXPECT_EQ(Addin().objectCount, 1);
    EXPECT_EQ(extension->Release(), 0u);  // the entry point's reference
    EXPECT_EQ(Addin().objectCount, 0);
}

// Session, main window, note and post windows and property sheets are accepted. Remote and search
// viewers, the address book, reports and resends are declined with S_FALSE, not with an error.
TEST_F(Extension, AcceptedAndDeclinedContexts) {
    const std::vector<std::pair<ULONG, HRESULT>> cases{
        {EECONTEXT_SESSION, S_OK},
        {EECONTEXT_VIEWER, S_OK},
        {EECONTEXT_REMOTEVIEWER, S_FALSE},
        {EECONTEXT_SEARCHVIEWER, S_FALSE},
        {EECONTEXT_ADDRBOOK, S_FALSE},
        {EECONTEXT_SENDNOTEMESSAGE, S_OK},
        {EECONTEXT_READNOTEMESSAGE, S_OK},
        {EECONTEXT_SENDPOSTMESSAGE, S_OK},
        {EECONTEXT_READPOSTMESSAGE, S_OK},
        {EECONTEXT_READREPORTMESSAGE, S_FALSE},
        {EECONTEXT_SENDRESENDMESSAGE, S_FALSE},
        {EECONTEXT_PROPERTYSHEETS, S_OK},
    };
    for (const auto& [context, expected] : cases) {
        ExtensionPtr extension = NewExtension();
        EXPECT_EQ(install(*extension, context), expected) << "context " << context;
        // The context is recorded even when declined, unlike the failed loads further down, which
        // leave it at 0.
        EXPECT_EQ(extension->state().context, context);
        // Only objects that take part register with Outlook for modeless windows.
        EXPECT_EQ(extension->state().modelessCallback != nullptr, expected == S_OK) << "context " << context;
    }
    // Declining a context shows no message box.
    EXPECT_TRUE(env.ui().messageBoxes().empty());
}

TEST_F(Extension, OutlookVersionTable) {
    const std::vector<std::pair<std::string, int>> cases{
        {"11.0", 11}, {"11.8169", 11}, {"10.2", 10}, {"9.0", 9}, {"8.5", 8},
        {"12.0", 0},  {"80.1", 0},     {"113.0", 0}, {"7.0", 0},
    };
    // Majors 8 through 11 are kept. Any other major, such as 12, 7, 80 or 113, gives 0, yet
    // Install still returns S_OK.
    for (const auto& [version, major] : cases) {
        env.setOutlookVersion(version);
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(install(*extension, EECONTEXT_SESSION), S_OK) << version;
        EXPECT_EQ(Addin().outlookMajorVersion, major) << version;
        ASSERT_TRUE(extension->state().outlookVersionText.has_value());
        // The stored text is cut to at most five characters, for example "11.8169" becomes
        // "11.81", as the last check shows.
        EXPECT_LE(extension->state().outlookVersionText->size(), 5u) << version;
    }
    env.setOutlookVersion("11.8169");
    EXPECT_EQ(OutlookVersionText(), "11.81");
}

TEST_F(Extension, UndeterminableVersionShowsError104AndKeepsLaterWindowsOut) {
    struct Case {
        const char* name;
        std::function<void()> breakVersion;
    };
    // Each case runs in a fresh environment (own semaphore scope).
    const std::vector<Case> cases{
        {"no trailing separator", [this] { env.setOutlookVersion("11.0", false); }},
        {"no version file", [this] { env.setOutlookVersion(""); }},
        {"no App Paths key",
         [] {
             platform::registry::Key key;
             platform::registry::Key::Open(platform::registry::Root::LocalMachine, kOutlookAppPathsKey,
                                           platform::registry::Access::ReadWrite, key);
             key.DeleteValue("Path");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id and case name make the semaphore names differ from case to case and from
        // other test processes running at the same time.
        platform::testing::ScopedEnv scope("SELVANE_SEMAPHORE_SCOPE",
                                         "v104-" + std::to_string(::getpid()) + "-" + c.name);
        // Clears the process-wide state so the previous case's failed-load semaphore does not
        // decide this case.
        Addin() = AddinState{};
        c.breakVersion();
        const char* text =
            "An Error occurred while loading Selvane. Selvane failed to determine Outlook version. Error 104";
        // Two answers, because each of the two installs below shows the error box. The fixture's
        // destructor fails if one is left over.
        env.ui().answer(ui::kAnswerOk, text).answer(ui::kAnswerOk, text);
        for (ULONG context : {EECONTEXT_VIEWER, EECONTEXT_SESSION}) {
            ExtensionPtr extension = NewExtension();
            EXPECT_EQ(install(*extension, context), S_FALSE);
            EXPECT_EQ(extension->state().context, 0u);
        }
        const ui::MessageBoxRecord& box = env.ui().messageBoxes().back();
        EXPECT_EQ(box.caption, "Selvane");
        EXPECT_EQ(box.icon, ui::Icon::Error);
        // An empty owner caption means the box is shown with no Outlook window as owner.
        EXPECT_EQ(box.ownerCaption, "");
        EXPECT_TRUE(Addin().failedLoadSemaphore.has_value());

        // The version can be read again, but this process failed to load once.
        env.setOutlookVersion("11.0");
        ExtensionPtr later = NewExtension();
        EXPECT_EQ(install(*later, EECONTEXT_VIEWER), S_FALSE);
        EXPECT_EQ(later->state().context, 0u);
        Addin() = AddinState{};  // the process ends: the semaphore goes
        ExtensionPtr fresh = NewExtension();
        EXPECT_EQ(install(*fresh, EECONTEXT_VIEWER), S_OK);
    }
}

TEST_F(Extension, SecondHolderOfTheInstanceSemaphoreIsAnotherInstance) {
    // Another Outlook of this user already holds it.
    bool existed = true;
    auto other = platform::NamedSemaphore::Create(SemaphoreName(kInstanceSemaphoreName), &existed);
    ASSERT_TRUE(other.has_value());
    // Confirms that the test's own handle created the name, so the extension's create is the
    // second one and sees it as existing.
    ASSERT_FALSE(existed);
    ExtensionPtr extension = NewExtension();
    EXPECT_EQ(install(*extension, EECONTEXT_VIEWER), S_OK);
    EXPECT_EQ(extension->state().anotherInstance, 1);
    // An object that finds the name taken keeps no handle of its own.
    EXPECT_FALSE(extension->state().instanceSemaphore.has_value());
}

TEST_F(Extension, FirstObjectHoldsTheInstanceSemaphoreForTheProcess) {
    ExtensionPtr first = NewExtension();
    ASSERT_EQ(install(*first, EECONTEXT_SESSION), S_OK);
    EXPECT_EQ(first->state().anotherInstance, 0);
    EXPECT_TRUE(first->state().instanceSemaphore.has_value());
    ExtensionPtr second = NewExtension();
    ASSERT_EQ(install(*second, EECONTEXT_VIEWER), S_OK);
    EXPECT_EQ(second->state().anotherInstance, 1);

    // The holder ends before the last object: the handle stays with the process.
    first.reset();
    // The ended holder's handle is moved into the process-wide list rather than closed while the
    // second object still lives.
    EXPECT_EQ(Addin().keptInstanceSemaphores.size(), 1u);
    bool existed = false;
    // Create reports an existing name only while some handle to it is open, so this shows the kept
    // handle is still alive.
    auto probe = platform::NamedSemaphore::Create(SemaphoreName(kInstanceSemaphoreName), &existed);
    EXPECT_TRUE(existed);
}

TEST_F(Extension, LastObjectClosesTheInstanceSemaphore) {
    {
        ExtensionPtr only = NewExtension();
        ASSERT_EQ(install(*only, EECONTEXT_SESSION), S_OK);
    }
    // Seeded true so a false result can only come from Create. Leaving the block above ended the
    // only object, and the name must be gone.
    bool existed = true;
    auto probe = platform::NamedSemaphore::Create(SemaphoreName(kInstanceSemaphoreName), &existed);
    EXPECT_FALSE(existed);
}

// The registry is searched from the running version's key down to older ones, and the first key
// holding a preference decides. With the values in the table, the test expects the Word flag and
// format listed per case.
TEST_F(Extension, EditorPreferenceFallsBackToOlderOfficeKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        int preferenceRead;
        bool word;
        int format;
    };
    const std::vector<Case> cases{
        {"own version", {{"11.0", 0x00020001}}, 1, true, 2},
        {"own version wins", {{"11.0", 0x00010000}, {"10.0", 0x00020001}}, 1, false, 1},
        {"9.0 when 11.0 and 10.0 are missing", {{"9.0", 0x00020001}}, 1, true, 2},
        {"8.0 last", {{"8.0", 0x00030001}}, 1, true, 3},
        {"none", {}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own environment, so preferences written by one case are not found by
        // the next.
        testing::OutlookEnvironment fresh;
        for (const auto& [version, value] : c.keys) fresh.setEditorPreference(version, value);
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(extension->Install(&callback, EECONTEXT_SESSION, 0), S_OK);
        EXPECT_EQ(Addin().preferenceRead, c.preferenceRead);
        // The version's key counts as found even in the "none" case, where no preference is read.
        EXPECT_EQ(Addin().versionFound, 1);
        EXPECT_EQ(WordEditorInForce(), c.word);
        EXPECT_EQ(extension->state().editorFormat, c.format);
    }
}

TEST_F(Extension, OptionsKeyWithoutEditorPreferenceIsNotRead) {
    platform::registry::Key key;
    // The 11.0 Mail options key exists but holds no editor preference.
    platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                    "Software\\Microsoft\\Office\\11.0\\Outlook\\Options\\Mail", key);
    // An older key is not consulted once the version's own key exists.
    env.setEditorPreference("10.0", 1);
    ExtensionPtr extension = NewExtension();
    ASSERT_EQ(install(*extension, EECONTEXT_SESSION), S_OK);
    // Nothing is read, and the 10.0 value is ignored, so Outlook's own editor is assumed.
    EXPECT_EQ(Addin().preferenceRead, 0);
    EXPECT_FALSE(WordEditorInForce());
}

TEST_F(Extension, ModelessHandlerIsRegisteredAndReleased) {
    {
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(install(*extension, EECONTEXT_VIEWER), S_OK);
        // Installing in the main-window context registers a modeless handler with the callback.
        IExchExtModeless* handler = callback.registeredHandler;
        ASSERT_NE(handler, nullptr);
        void* out = nullptr;
        // A successful QueryInterface adds a reference, so each one is released at once to keep
        // the count exact for the final Release below.
        ASSERT_EQ(handler->QueryInterface(IID_IUnknown, &out), S_OK);
        EXPECT_EQ(out, handler);
        handler->Release();
        ASSERT_EQ(handler->QueryInterface(IID_IExchExtModeless, &out), S_OK);
        handler->Release();
        EXPECT_EQ(handler->QueryInterface(IID_IExchExt, &out), E_NOINTERFACE);
        // The handler passes every accelerator on and accepts any change to modeless state.
        EXPECT_EQ(handler->TranslateAccelerator(nullptr), S_FALSE);
        EXPECT_EQ(handler->EnableModeless(nullptr, TRUE), S_OK);
        EXPECT_FALSE(callback.modelessCallbackDestroyed);
    }
    // Ending the extension object tears down its modeless callback.
    EXPECT_TRUE(callback.modelessCallbackDestroyed);
    // Only Outlook's own reference is left.
    EXPECT_EQ(callback.registeredHandler->Release(), 0u);
    // That Release ended the handler, so the pointer is cleared and not used again.
    callback.registeredHandler = nullptr;
}

// A compose window takes the marker left by the last command. A new mail keeps DefaultEncrypt
// without Word. With Word, it follows the hand-over from the main window's Encrypt next. A mail
// made by the add-in itself is never encrypted and clears both the default copy and the hand-over.
TEST_F(Extension, ComposeWindowTakesThePendingMarker) {
    struct Case {
        int marker;
        bool word;
        int handOver;
        int expectedEncrypt;
    };
    // DefaultEncrypt is on in every case.
    const std::vector<Case> cases{
        {kComposeForNew, false, 0, 1},
        {kComposeForOwnMail, false, 0, 0},
        {kComposeForNew, true, 1, 1},
        {kComposeForNew, true, 0, 0},
        {kComposeForOwnMail, true, 1, 0},
    };
    for (const Case& c : cases) {
        testing::OutlookEnvironment fresh;
        fresh.useWordEditor(c.word);
        OptionsRecord defaults;
        defaults.encrypt = 1;
        // WriteDefaults answers 1 when the record was stored.
        ASSERT_EQ(WriteDefaults(defaults), 1);
        Addin().pendingComposeMarker = c.marker;
        Addin().encryptNextHandOver = c.handOver;
        ExtensionPtr extension = NewExtension();
        ASSERT_EQ(extension->Install(&callback, EECONTEXT_SENDNOTEMESSAGE, 0), S_OK);
        EXPECT_EQ(extension->state().composeMarker, c.marker);
        // The marker is consumed whatever its value, so the next compose window does not inherit
        // it.
        EXPECT_EQ(Addin().pendingComposeMarker, kComposeTaken);
        EXPECT_EQ(extension->state().message.encrypt, c.expectedEncrypt) << c.marker << " word " << c.word;
        if (c.marker == kComposeForOwnMail) {
            EXPECT_EQ(extension->state().defaults.encrypt, 0);
            EXPECT_EQ(Addin().encryptNextHandOver, 0);
        }
    }
}

TEST_F(Extension, PostComposeLeavesTheMarkerForTheNextNote) {
    Addin().pendingComposeMarker = kComposeForOwnMail;
    ExtensionPtr post = NewExtension();
    ASSERT_EQ(install(*post, EECONTEXT_SENDPOSTMESSAGE), S_OK);
    // A post window leaves the marker alone, so it still applies to the next note window.
    EXPECT_EQ(Addin().pendingComposeMarker, kComposeForOwnMail);
}

TEST_F(Extension, WordWarningIsOfferedOncePerProcessInTheMainWindow) {
    env.useWordEditor(true);
    // The scripted OK click answers the warning dialog. The fixture's destructor then checks that
    // the dialog really appeared.
    env.ui().inDialog("Selvane - Microsoft Word Editor Warning", [](ui::DialogDriver& d) { d.click(ui::kIdOk); });
    {
        ExtensionPtr read = NewExtension();
        // A read window does not offer the warning. Only the main window does, and only once per
        // process.
        ASSERT_EQ(install(*read, EECONTEXT_READNOTEMESSAGE), S_OK);
        ExtensionPtr main = NewExtension();
        ASSERT_EQ(install(*main, EECONTEXT_VIEWER), S_OK);
        EXPECT_EQ(Addin().wordWarningShown, 1);
        ExtensionPtr second = NewExtension();
        ASSERT_EQ(install(*second, EECONTEXT_VIEWER), S_OK);
    }
    // Three installs, one dialog.
    EXPECT_EQ(env.ui().dialogsShown().size(), 1u);

    // Switched off in the warning: not offered in the next process.
    testing::OutlookEnvironment next;
    next.useWordEditor(true);
    // Both the stored option and the defaults record are switched off before the next main window
    // opens.
    WriteShowWordWarning(0);
    OptionsRecord defaults;
    defaults.showWordWarning = 0;
    ASSERT_EQ(WriteDefaults(defaults), 1);
    ExtensionPtr main = NewExtension();
    ASSERT_EQ(main->Install(&callback, EECONTEXT_VIEWER, 0), S_OK);
    EXPECT_TRUE(next.ui().dialogsShown().empty());
}

TEST_F(Extension, EncryptNextTogglesStartFromDefaultEncryptOnlyWithWord) {
    OptionsRecord defaults;
    defaults.encrypt = 1;
    defaults.showWordWarning = 0;
    ASSERT_EQ(WriteDefaults(defaults), 1);
    // The warning is off so the Word pass of the loop shows no dialog, which no script here would
    // answer.
    WriteShowWordWarning(0);
    for (bool word : {false, true}) {
        env.useWordEditor(word);
        ExtensionPtr main = NewExtension();
        ASSERT_EQ(install(*main, EECONTEXT_VIEWER), S_OK);
        // The toggle takes DefaultEncrypt (1) only when Word is the editor. Without Word it stays
        // 0.
        EXPECT_EQ(main->state().explorerEncryptNext, word ? 1 : 0);
        ExtensionPtr read = NewExtension();
        ASSERT_EQ(install(*read, EECONTEXT_READNOTEMESSAGE), S_OK);
        EXPECT_EQ(read->state().readEncryptNext, word ? 1 : 0);
    }
}

TEST_F(Extension, SelectionChangeAfterToolsOptionsRereadsTheEditor) {
    OptionsRecord defaults;
    defaults.encrypt = 1;
    defaults.showWordWarning = 0;
    ASSERT_EQ(WriteDefaults(defaults), 1);
    WriteShowWordWarning(0);
    env.useWordEditor(false);
    ExtensionPtr main = NewExtension();
    ASSERT_EQ(install(*main, EECONTEXT_VIEWER), S_OK);
    ExtensionPtr sheets = NewExtension();
    ASSERT_EQ(install(*sheets, EECONTEXT_PROPERTYSHEETS), S_OK);

    env.useWordEditor(true);
    main->OnSelectionChange(&callback);  // no options sheet yet: nothing read
    EXPECT_FALSE(WordEditorInForce());

    // A message property sheet leaves the options-sheet flag alone.
    EXPECT_EQ(sheets->GetMaxPageCount(EEPS_MESSAGE), 0u);
    EXPECT_EQ(Addin().optionsSheet, 0);
    // The main window's object is not in the property-sheet context, so it does not set the flag.
    EXPECT_EQ(main->GetMaxPageCount(EEPS_TOOLSOPTIONS), 0u);  // not the sheet context
    EXPECT_EQ(Addin().optionsSheet, 0);
    EXPECT_EQ(sheets->GetMaxPageCount(EEPS_TOOLSOPTIONS), 0u);
    // Only the sheet-context object asked for the Tools Options sheet sets the flag, while still
    // adding no pages.
    EXPECT_EQ(Addin().optionsSheet, 1);
    EXPECT_EQ(sheets->GetPages(&callback, 0, nullptr, nullptr), S_FALSE);

    // With the flag set, a selection change rereads the editor. Word is now in force, so both
    // toggles take DefaultEncrypt, the format becomes 2, and the flag is cleared.
    main->OnSelectionChange(&callback);
    EXPECT_TRUE(WordEditorInForce());
    EXPECT_EQ(main->state().explorerEncryptNext, 1);
    EXPECT_EQ(main->state().readEncryptNext, 1);
    EXPECT_EQ(main->state().editorFormat, 2);
    EXPECT_EQ(Addin().optionsSheet, 0);
    EXPECT_EQ(main->state().firstMenuInitialised, 1);

    // Word switched off again: the toggles drop to 0.
    env.useWordEditor(false);
    // Set by hand rather than by opening the sheet again. The reread then finds Word off and drops
    // the toggle.
    Addin().optionsSheet = 1;
    main->OnSelectionChange(&callback);
    EXPECT_EQ(main->state().explorerEncryptNext, 0);
}

TEST_F(Extension, DeliveryNotesNewMailUnlessDecrypting) {
    ExtensionPtr session = NewExtension();
    ASSERT_EQ(install(*session, EECONTEXT_SESSION), S_OK);
    Receiving().decrypting = 1;
    // Delivery always answers S_FALSE. Only the newMail flag differs, and it is set only while no
    // decryption is running.
    EXPECT_EQ(session->OnDelivery(&callback), S_FALSE);
    EXPECT_EQ(Receiving().newMail, 0);
    Receiving().decrypting = 0;
    EXPECT_EQ(session->OnDelivery(&callback), S_FALSE);
    EXPECT_EQ(Receiving().newMail, 1);
}

TEST_F(Extension, SubmitFlagGatesEncryptionOnWrite) {
    OptionsRecord defaults;
    defaults.encrypt = 1;
    ASSERT_EQ(WriteDefaults(defaults), 1);
    ExtensionPtr compose = NewExtension();
    ASSERT_EQ(install(*compose, EECONTEXT_SENDNOTEMESSAGE), S_OK);
    ASSERT_EQ(compose->state().message.encrypt, 1);
    // Saving a draft: no submit in progress, nothing happens.
    EXPECT_EQ(compose->OnWriteComplete(&callback, 0), S_FALSE);
    EXPECT_EQ(compose->OnSubmit(&callback), S_FALSE);
    EXPECT_EQ(compose->state().send.submitting, 1);
    // A failed write does nothing even during a submit.
    EXPECT_EQ(compose->OnWriteComplete(&callback, EEME_COMPLETE_FAILED), S_FALSE);
    // The window's message cannot be had: the send is stopped, never let out plain.
    env.ui().answer(ui::kAnswerOk, "An Error occurred. Selvane was unable to fetch Outlook user information. Error 110");
    // With encryption on and no message to fetch, the send is aborted with E_ABORT after error 110
    // is shown and answered.
    EXPECT_EQ(compose->OnWriteComplete(&callback, 0), E_ABORT);
    EXPECT_EQ(env.ui().messageBoxes().size(), 1u);
    // With encryption off, the same completed write passes with no box.
    compose->state().message.encrypt = 0;
    EXPECT_EQ(compose->OnWriteComplete(&callback, 0), S_FALSE);
    compose->OnSubmitComplete(&callback, 0);
    EXPECT_EQ(compose->state().send.submitting, 0);
    // The remaining message events are not handled and each answers S_FALSE.
    for (HRESULT result : {compose->OnWrite(&callback), compose->OnCheckNames(&callback),
                           compose->OnCheckNamesComplete(&callback, 0), compose->OnReadComplete(&callback, 0)}) {
        EXPECT_EQ(result, S_FALSE);
    }
}

TEST_F(Extension, EndingRemovesTheScratchFolderAndGoesBack) {
    const std::string start = std::filesystem::current_path().string();
    const std::string scratch = env.folder().File("QRN1");
    std::filesystem::create_directories(scratch);
    {
        ExtensionPtr compose = NewExtension();
        ASSERT_EQ(install(*compose, EECONTEXT_SENDNOTEMESSAGE), S_OK);
        compose->state().send.workingFolder = scratch;
        compose->state().send.previousWorkingFolder = start;
        std::filesystem::current_path(scratch);
        // A file left inside shows the folder is removed with its contents, not only when empty.
        std::ofstream(scratch + "/MessageBody.txt") << "plain";
    }
    // Ending the object removed the scratch folder and returned to the folder recorded before the
    // send.
    EXPECT_EQ(std::filesystem::current_path().string(), start);
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

}  // namespace
}  // namespace selvane::mailward

namespace selvane::mailward {
namespace {

TEST_F(Extension, UnreadableUserSettingsMeanTheVersionWasNotFound) {
    // A user hive that cannot be read at all: Outlook's options key cannot be opened.
    const std::string hive = platform::registry::HivePath(platform::registry::Root::CurrentUser);
    std::filesystem::remove(hive);
    std::filesystem::create_directories(hive + "/not-a-file");
    ExtensionPtr main = NewExtension();
    // Install still succeeds in the main window.
    EXPECT_EQ(install(*main, EECONTEXT_VIEWER), S_OK);
    EXPECT_EQ(Addin().versionFound, 0);
    EXPECT_FALSE(WordEditorInForce());
    // The major version is still 11, so only the user-side settings are lost.
    EXPECT_EQ(Addin().outlookMajorVersion, 11);
}

}  // namespace
}  // namespace selvane::mailward
