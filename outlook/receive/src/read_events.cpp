// Automatic decryption when a message opens in a read window, and the mark
// that new mail gets under Outlook 2002 so that the read window knows it.
#include <cctype>

#include "mapi_reads.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// Major version numbers as settings.outlookMajorVersion reports them; only these three values
// change behaviour below.
constexpr int kOutlook2000 = 9;
constexpr int kOutlook2002 = 10;
constexpr int kOutlook2003 = 11;

// Clears the per-open flags however OnRead ends.
struct LeaveRead {
    ReceiveState& state;
    // Runs on every return of OnRead after its first check, so these four never carry over to the
    // next open, while handled, rememberedEntryId and the caches do.
    ~LeaveRead() {
        state.newMail = 0;
        state.highlightStatus = 0;
        state.messageFlags = 0;
        state.restoreHighlight = 0;
    }
};

// Upper-cases each byte with toupper, so "Deleted Items" and "deleted items" both match and any
// other name does not.
bool IsDeletedItems(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "DELETED ITEMS";
}

// What OnRead opened for the current item, kept together so DecryptIfAllowed can reach the folder
// and entry again to restore the highlight; oldStatus is only filled under Outlook 2002.
struct OpenMessage {
    mapi::ComPtr<IMsgStore> store;
    mapi::ComPtr<IMAPISession> session;
    mapi::ComPtr<IMessage> message;
    mapi::ComPtr<IMAPIFolder> folder;
    std::vector<BYTE> entryId;
    ULONG oldStatus = 0;
};

// Keeps the old status bits, adds MSGSTATUS_HIGHLIGHTED, and passes that bit as the mask so no
// other bit changes; entryId is taken by value because the call needs a non-const pointer.
HRESULT SetHighlight(IMAPIFolder* folder, std::vector<BYTE> entryId, ULONG oldStatus) {
    return folder->SetMessageStatus(static_cast<ULONG>(entryId.size()), reinterpret_cast<LPENTRYID>(entryId.data()),
                                    oldStatus | MSGSTATUS_HIGHLIGHTED, MSGSTATUS_HIGHLIGHTED, nullptr);
}

// Takes the id by value for the same reason as SetHighlight.
HRESULT GetStatus(IMAPIFolder* folder, std::vector<BYTE> entryId, ULONG& status) {
    return folder->GetMessageStatus(static_cast<ULONG>(entryId.size()), reinterpret_cast<LPENTRYID>(entryId.data()),
                                    0, &status);
}

// Decrypts when the option and the version rule allow it; `also2002` lets
// Outlook 2002 decrypt while the new-mail flag is set.
void DecryptIfAllowed(OpenMessage& open, ReceiveState& state, const ReceiveSettings& settings, HWND owner,
                      bool also2002) {
    const int version = settings.outlookMajorVersion;
    // With new mail pending, only 2003, or 2002 when also2002 is set, may decrypt; for example
    // newMail 1 with version 9 gives false.
    const bool allowed = state.newMail == 0 || version == kOutlook2003 || (also2002 && version == kOutlook2002);
    if (settings.defaultDecrypt == 1 && allowed) {
        DecryptionRun run(state, settings, owner);
        const int result = DecryptMessage(run, open.message.get(), 1);
        // A failed decryption under 2002 with restoreHighlight set puts the highlight back and
        // leaves handled as it was; every other outcome, failures included, marks the message
        // handled.
        if (result != kDone && version == kOutlook2002 && state.restoreHighlight == 1) {
            SetHighlight(open.folder.get(), open.entryId, open.oldStatus);
        } else {
            state.handled = 1;
        }
    } else if (state.newMail == 1) {
        state.newMail = 0;
    }
}

// Any failure of CompareEntryIDs counts as a different entry.
bool SameEntry(IMAPISession* session, std::vector<BYTE> a, std::vector<BYTE> b) {
    ULONG same = FALSE;
    if (FAILED(session->CompareEntryIDs(static_cast<ULONG>(a.size()), reinterpret_cast<LPENTRYID>(a.data()),
                                        static_cast<ULONG>(b.size()), reinterpret_cast<LPENTRYID>(b.data()), 0,
                                        &same))) {
        return false;
    }
    return same != FALSE;
}

}  // namespace

HRESULT OnRead(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings) {
    // Only read windows, and nothing while state.decrypting is set; this return comes before
    // `leave`, so the per-open flags are not cleared.
    if (settings.context != EECONTEXT_READNOTEMESSAGE || state.decrypting != 0) return S_FALSE;
    LeaveRead leave{state};
    HWND owner = nullptr;
    // Falls back to the top window when the callback gives no window.
    if (FAILED(callback->GetWindow(&owner)) || owner == nullptr) owner = settings.topWindow;

    OpenMessage open;
    mapi::ComPtr<IMAPIProp> object;
    if (FAILED(callback->GetObject(open.store.put(), object.put())) || !open.store || !object) return S_FALSE;
    if (FAILED(callback->GetSession(open.session.put(), nullptr)) || !open.session) return S_FALSE;
    ULONG count = 0;
    // Exactly one selected item; none or several end here without a message.
    if (FAILED(callback->GetSelectionCount(&count)) || count != 1) return S_FALSE;
    ULONG idSize = 0;
    LPENTRYID id = nullptr;
    ULONG type = 0;
    char messageClass[256] = {};
    ULONG selectionFlags = 0;
    const HRESULT got =
        callback->GetSelectionItem(0, &idSize, &id, &type, messageClass, sizeof messageClass, &selectionFlags, 0);
    if (SUCCEEDED(got) && id != nullptr) {
        open.entryId.assign(reinterpret_cast<const BYTE*>(id), reinterpret_cast<const BYTE*>(id) + idSize);
    }
    // Freed before `got` is checked, so the buffer is released on failure too.
    MAPIFreeBuffer(id);
    if (FAILED(got)) return S_FALSE;
    // Selecting anything other than a message forgets the remembered entry and the passwords, so
    // the next message is treated as the first one.
    if (type != MAPI_MESSAGE) {
        state.addinPasswords.clear();
        state.rememberedEntryId.reset();
        state.handled = 0;
        return S_FALSE;
    }
    open.message = mapi::queryInterface<IMessage>(object.get(), IID_IMessage);
    if (!open.message) return S_FALSE;

    HRESULT hr = S_OK;
    const std::optional<LONG> access = ReadLong(open.message.get(), PR_ACCESS, hr);
    if (FAILED(hr)) return hr;
    // Messages without MAPI_ACCESS_MODIFY are skipped; a missing PR_ACCESS counts as 0 and is
    // skipped too.
    if ((access.value_or(0) & MAPI_ACCESS_MODIFY) == 0) return S_FALSE;
    const std::optional<std::vector<BYTE>> parent = ReadBinary(open.message.get(), PR_PARENT_ENTRYID, hr);
    if (FAILED(hr)) return hr;
    state.messageFlags = static_cast<ULONG>(ReadLong(open.message.get(), PR_MESSAGE_FLAGS, hr).value_or(0));
    if (FAILED(hr)) return hr;
    if (!parent) return S_FALSE;
    hr = OpenById(open.store.get(), *parent, MAPI_BEST_ACCESS, open.folder.putAs<IUnknown>());
    if (FAILED(hr)) return hr;
    if (!open.folder) return S_FALSE;
    const std::optional<std::string> folderName = ReadString(open.folder.get(), PR_DISPLAY_NAME, hr);
    if (FAILED(hr)) return hr;
    if (folderName && IsDeletedItems(*folderName)) {
        // Deleted mail is decrypted only on command.
        state.handled = 0;
        return S_FALSE;
    }
    // Under 2002 the highlight bit is recorded before any decryption runs.
    if (settings.outlookMajorVersion == kOutlook2002) {
        hr = GetStatus(open.folder.get(), open.entryId, open.oldStatus);
        if (FAILED(hr)) return hr;
        state.highlightStatus = (open.oldStatus & MSGSTATUS_HIGHLIGHTED) != 0 ? 1 : 0;
    }

    // Both caches start as the raw body, or empty when neither body stream opens.
    const std::optional<std::string> body = ReadTextBody(open.message.get());
    state.cachedDecryptedBody = body;
    state.cachedDecryptedText = body;

    // No entry remembered yet: remember this body and entry, and decrypt only when an encrypted
    // attachment is present.
    if (!state.rememberedEntryId) {
        state.rememberedBody = body;
        state.bodyChanged = 1;
        if (HasEncryptedAttachment(open.message.get()) == 0) {
            state.newMail = 0;
            state.handled = 1;
            return S_FALSE;
        }
        DecryptIfAllowed(open, state, settings, owner, false);
        // Remembered even when decryption was not allowed, so the next open takes the comparison
        // path below.
        state.rememberedEntryId = open.entryId;
        return S_FALSE;
    }

    // Another message than the remembered one: record a changed body and, except under Outlook
    // 2000 with new mail pending, drop the passwords and the handled mark and remember this entry.
    if (!SameEntry(open.session.get(), *state.rememberedEntryId, open.entryId)) {
        if (body != state.rememberedBody) {
            state.bodyChanged = 1;
            state.rememberedBody = body;
        }
        if (!(state.newMail == 1 && settings.outlookMajorVersion == kOutlook2000)) {
            state.addinPasswords.clear();
            state.handled = 0;
            state.rememberedEntryId = open.entryId;
        }
    }
    if (HasEncryptedAttachment(open.message.get()) == 0) {
        state.newMail = 0;
        state.handled = 1;
        return S_FALSE;
    }
    // A message already handled is not decrypted again when it is reopened.
    if (state.handled == 0) DecryptIfAllowed(open, state, settings, owner, true);
    return S_FALSE;
}

// Under Outlook 2002, highlights a newly delivered message that has an encrypted attachment. Under
// every version it then sets newMail, which OnRead and DecryptIfAllowed read.
void OnDelivery(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings) {
    if (state.decrypting != 0) return;
    if (settings.outlookMajorVersion == kOutlook2002) {
        mapi::ComPtr<IMsgStore> store;
        mapi::ComPtr<IMAPIProp> object;
        if (SUCCEEDED(callback->GetObject(store.put(), object.put())) && store && object) {
            mapi::ComPtr<IMessage> message = mapi::queryInterface<IMessage>(object.get(), IID_IMessage);
            HRESULT hr = S_OK;
            std::optional<std::vector<BYTE>> parent;
            std::optional<std::vector<BYTE>> entryId;
            // `hr` is overwritten by the second read and never checked; a failed or missing read
            // just leaves the optional empty and skips the highlight.
            if (message) parent = ReadBinary(message.get(), PR_PARENT_ENTRYID, hr);
            if (message) entryId = ReadBinary(message.get(), PR_ENTRYID, hr);
            mapi::ComPtr<IMAPIFolder> folder;
            if (parent && entryId && SUCCEEDED(OpenById(store.get(), *parent, MAPI_BEST_ACCESS, folder.putAs<IUnknown>())) &&
                folder && HasEncryptedAttachment(message.get()) == 1) {
                ULONG status = 0;
                if (SUCCEEDED(GetStatus(folder.get(), *entryId, status))) SetHighlight(folder.get(), *entryId, status);
            }
        }
    }
    // Set even when the objects could not be fetched; only a running decryption prevents it.
    state.newMail = 1;
}

}  // namespace selvane::mailreceive
