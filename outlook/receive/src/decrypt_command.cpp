// The Decrypt command: the one selected message, decrypted in place and then
// opened in its own window.
#include <exception>

#include "mapi_reads.h"
#include "messages.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// Falls back to settings.topWindow when GetWindow fails or gives no window.
HWND OwnerHandle(IExchExtCallback* callback, const ReceiveSettings& settings) {
    HWND window = nullptr;
    if (FAILED(callback->GetWindow(&window))) window = nullptr;
    return window != nullptr ? window : settings.topWindow;
}

// Filled by GetSelectionItem; the entry id is kept as a copy so the MAPI buffer can be freed at
// once.
struct SelectedItem {
    std::vector<BYTE> entryId;
    ULONG type = 0;
    char messageClass[256] = {};
    ULONG flags = 0;
};

// A failed read of the access level or status ends without a message; missing values reach
// ShowForm as 0.
void ShowDecryptedMessage(IMAPISession* session, IMsgStore* store, IMAPIFolder* folder,
                          mapi::ComPtr<IMessage>& message, const SelectedItem& item, HWND owner, ui::Window* ownerUi) {
    HRESULT hr = S_OK;
    const std::optional<LONG> access = ReadLong(message.get(), PR_ACCESS_LEVEL, hr);
    if (FAILED(hr)) return;
    const std::optional<LONG> status = ReadLong(message.get(), PR_MSG_STATUS, hr);
    if (FAILED(hr)) return;
    ULONG token = 0;
    // PrepareForm turns the message into a token; the message reference is then released and the
    // form is opened from the token.
    if (FAILED(session->PrepareForm(nullptr, message.get(), &token))) {
        Show(PlainError("311"), ui::Icon::Error, ownerUi);
        return;
    }
    message.reset();
    // ShowForm takes a writable class string, so the class held by the const item is copied.
    char messageClass[256];
    std::copy(std::begin(item.messageClass), std::end(item.messageClass), messageClass);
    // Whether the window opens is Outlook's business; a failure is not reported.
    session->ShowForm(reinterpret_cast<ULONG_PTR>(owner), store, folder, nullptr, token, nullptr, 0,
                      static_cast<ULONG>(status.value_or(0)), item.flags, static_cast<ULONG>(access.value_or(0)),
                      messageClass);
}

// Each step needs the one before it: the store and current object, the session, a single selected
// message, its folder, and then the message opened for change.
void Run(IExchExtCallback* callback, ReceiveState& state, DecryptionRun& run,
         HWND owner) {
    mapi::ComPtr<IMsgStore> store;
    mapi::ComPtr<IMAPIProp> current;
    // A failed GetObject ends without a message; only null results are reported.
    if (FAILED(callback->GetObject(store.put(), current.put()))) return;
    if (!store || !current) {
        Show(UserInfoError("312.1.1"), ui::Icon::Error, run.owner());
        return;
    }
    mapi::ComPtr<IMAPISession> session;
    if (FAILED(callback->GetSession(session.put(), nullptr)) || !session) {
        Show(UserInfoError("312"), ui::Icon::Error, run.owner());
        return;
    }
    ULONG count = 0;
    if (FAILED(callback->GetSelectionCount(&count))) {
        Show(PlainError("301.1"), ui::Icon::Error, run.owner());
        return;
    }
    // An empty selection is not an error; a selection of more than one item is refused.
    if (count == 0) return;
    if (count > 1) {
        Show(kMultipleSelection, ui::Icon::Error, run.owner());
        return;
    }
    SelectedItem item;
    ULONG idSize = 0;
    LPENTRYID id = nullptr;
    const HRESULT got = callback->GetSelectionItem(0, &idSize, &id, &item.type, item.messageClass,
                                                   sizeof item.messageClass, &item.flags, 0);
    if (SUCCEEDED(got) && id != nullptr) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(id);
        item.entryId.assign(bytes, bytes + idSize);
    }
    // The id buffer is freed on both paths, after its bytes were copied.
    MAPIFreeBuffer(id);
    if (FAILED(got)) {
        Show(PlainError("302"), ui::Icon::Error, run.owner());
        return;
    }
    // Selected items that are not messages are ignored.
    if (item.type != MAPI_MESSAGE) return;

    HRESULT hr = S_OK;
    // The parent of the current object names the folder that is later passed to ShowForm.
    const std::optional<std::vector<BYTE>> parent = ReadBinary(current.get(), PR_PARENT_ENTRYID, hr);
    if (FAILED(hr)) {
        Show(PlainError("302.1.1"), ui::Icon::Error, run.owner());
        return;
    }
    mapi::ComPtr<IMAPIFolder> folder;
    if (!parent || FAILED(OpenById(store.get(), *parent, MAPI_BEST_ACCESS, folder.putAs<IUnknown>())) || !folder) {
        Show(kOpenOutermost, ui::Icon::Error, run.owner());
        return;
    }
    mapi::ComPtr<IMessage> message;
    // The message is opened for modification because decryption rewrites it in place.
    if (FAILED(OpenById(session.get(), item.entryId, MAPI_MODIFY | MAPI_BEST_ACCESS, message.putAs<IUnknown>())) ||
        !message) {
        Show(PlainError("310"), ui::Icon::Error, run.owner());
        return;
    }
    // Cleared before the run; the decryption steps set it to 1 where they end a file or
    // attachment.
    state.handled = 0;
    const int result = DecryptMessage(run, message.get(), 1);
    // Cancelled, expired, write-back and not-for-us outcomes were already reported lower down, so
    // only other failures get the generic warning; kNotEncrypted is shown only when
    // state.decrypting is 1.
    if (result == kDone) {
        ShowDecryptedMessage(session.get(), store.get(), folder.get(), message, item, owner, run.owner());
    } else if (result == kNotEncrypted) {
        if (state.decrypting == 1) Show(kNotEncryptedEmail, ui::Icon::Warning, run.owner());
    } else if (result != kCancelledOrExpired && result != kWriteBackFailed && result != kBodyNotForUs) {
        Show(PlainError("300"), ui::Icon::Warning, run.owner());
    }
}

}  // namespace

// `run` is built outside the try so that its owner can host the error shown for any std::exception
// thrown by Run.
void DecryptSelectedMessage(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings) {
    const HWND owner = OwnerHandle(callback, settings);
    DecryptionRun run(state, settings, owner);
    try {
        Run(callback, state, run, owner);
    } catch (const std::exception&) {
        Show(PlainError("300.1"), ui::Icon::Error, run.owner());
    }
}

}  // namespace selvane::mailreceive
