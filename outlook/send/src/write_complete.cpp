// The message events of the send: OnSubmit, OnWriteComplete, OnSubmitComplete.
#include <cstdlib>
#include <cstring>

#include "messages.h"
#include "selvane/mapi/com_ptr.h"
#include "send_run.h"
#include "working_folder.h"

namespace selvane::mailsend {

namespace {

// With the Word editor in force, the top window is always the owner. Otherwise the callback's
// window is used, falling back to the top window when GetWindow fails or yields null.
HWND OwnerHandle(IExchExtCallback* callback, const SendSettings& settings) {
    if (settings.wordEditorInForce) return settings.topWindow;
    HWND window = nullptr;
    if (callback != nullptr && SUCCEEDED(callback->GetWindow(&window)) && window != nullptr) return window;
    return settings.topWindow;
}

// The reference is detached from the ComPtr, so the caller must adopt it, as Encrypt does. Null
// comes back when the callback gives no object or the object has no IMessage.
IMessage* MessageOf(IExchExtCallback* callback) {
    mapi::ComPtr<IMAPIProp> object;
    if (FAILED(callback->GetObject(nullptr, object.put())) || !object) return nullptr;
    return mapi::queryInterface<IMessage>(object.get(), IID_IMessage).detach();
}

// Saving the rewritten message before Outlook sends it; "" or the code shown.
const char* SaveMessage(IMessage* message) {
    const HRESULT saved = message->SaveChanges(KEEP_OPEN_READWRITE);
    if (SUCCEEDED(saved)) return "";
    // A changed or access-denied object gets one forced save. When that also fails, the result is
    // the code specific to the first error.
    if (saved == MAPI_E_OBJECT_CHANGED) return SUCCEEDED(message->SaveChanges(FORCE_SAVE)) ? "" : "205.2";
    if (saved == MAPI_E_OBJECT_DELETED) return "205.3";
    if (saved == E_ACCESSDENIED) return SUCCEEDED(message->SaveChanges(FORCE_SAVE)) ? "" : "205.1";
    return "205";
}

// Whatever way the send ends: back to the previous folder, the scratch folder
// and everything in it gone, the password wiped.
class RunCleanup {
public:
    explicit RunCleanup(SendRun& run) : run_(run) {}
    ~RunCleanup() {
        LeaveWorkingFolder(run_.state);
        // The password bytes are overwritten in place before the string itself is destroyed.
        if (!run_.password.empty()) ::explicit_bzero(run_.password.data(), run_.password.size());
    }
    RunCleanup(const RunCleanup&) = delete;
    RunCleanup& operator=(const RunCleanup&) = delete;

private:
    SendRun& run_;
};

HRESULT Encrypt(SendRun& run) {
    mapi::ComPtr<IMessage> message(MessageOf(run.callback));
    if (!message) {
        ShowMessage("An Error occurred. Selvane was unable to fetch Outlook user information. Error 110",
                    ui::Icon::Error, run.owner);
        return E_ABORT;
    }
    const MessageOptions& options = run.settings.options;
    // Only cancelling stops here. A skip comes back with an empty password and is judged by the
    // check below.
    if (options.addPassword == 1) {
        PasswordChoice choice = AskSendPassword(run.owner);
        if (choice.cancelled) return E_ABORT;
        run.password = std::move(choice.password);
    }
    // Without computer binding the password is the only key, so an empty one ends the send.
    if (run.password.empty() && options.boundToComputers != 1) {
        ShowMessage("You have selected to encrypt the email only using password. A password is required to perform "
                    "the encryption.",
                    ui::Icon::Error, run.owner);
        return E_ABORT;
    }
    if (options.boundToComputers == 1) {
        if (!BuildEncryptionList(run, message.get())) return E_ABORT;
        // Nobody matched and nobody was left to ask about: it goes as it is.
        if (run.resolution.resolvedContacts.empty()) return S_FALSE;
    }
    if (!EncryptMessage(run, message.get(), 1)) return E_ABORT;
    // A non-empty code means the save failed; that code goes into the error shown.
    if (const char* code = SaveMessage(message.get()); *code != '\0') {
        ShowEncryptError(code, run.owner);
        return E_ABORT;
    }
    // S_FALSE lets the send go on, while E_ABORT stops it, as the tests' unsent results show.
    return S_FALSE;
}

}  // namespace

HRESULT OnSubmit(SendState& state) {
    // Only a real submit sets this, so a draft save never reaches the encryption in
    // OnWriteComplete. OnSubmitComplete resets it to 0.
    state.submitting = 1;
    return S_FALSE;
}

void OnSubmitComplete(SendState& state) { state.submitting = 0; }

HRESULT OnWriteComplete(IExchExtCallback* callback, ULONG flags, SendState& state, const SendSettings& settings) {
    // Work is done only for a send-note context whose write did not fail, during a submit.
    if (settings.context != EECONTEXT_SENDNOTEMESSAGE || flags == EEME_COMPLETE_FAILED || state.submitting != 1) {
        return S_FALSE;
    }
    // Encryption is triggered either by the global encrypt flag or by per-message options.
    if (settings.options.encrypt != 1 && settings.options.optionsSet != 1) return S_FALSE;
    const HWND ownerHandle = OwnerHandle(callback, settings);
    if (ownerHandle == nullptr) {
        ShowMessage("An Error occurred. Error 109", ui::Icon::Error, nullptr);
        return E_ABORT;
    }
    const OwnerWindow owner(ownerHandle);
    // atoi turns non-numeric or empty days text into 0.
    SendRun run{callback, state, settings, owner.get(), ownerHandle, {}, std::atoi(settings.options.days.c_str()), {}};
    // Declared after run so that its destructor runs on every return from Encrypt, including the
    // aborts.
    RunCleanup cleanup(run);
    return Encrypt(run);
}

}  // namespace selvane::mailsend
