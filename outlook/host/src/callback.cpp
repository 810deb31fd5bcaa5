/*
 * Implements the callback an Exchange client extension uses to reach its host: the window it runs
 * in, that window's menus and toolbars, the selection, the current message, and the mailbox's
 * session, store and address book. Every method first calls planned. planned fails with
 * E_UNEXPECTED when there is no host, and otherwise consults the mailbox's failure table. The
 * current message comes from the window when it shows one and from object_ otherwise. Recipients
 * are read and replaced directly on that message's record. A registered modeless object is held
 * until the callback is destroyed.
 */
#include "callback.h"

#include <algorithm>
#include <cstring>

#include "selvane/mapi/prop_copy.h"

namespace selvane::outlook::host {

namespace {

// Handed to the add-in by RegisterModeless. Every window notification succeeds without doing
// anything.
class ModelessCallback final : public IExchExtModelessCallback {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExtModelessCallback)) {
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
    HRESULT EnableModeless(HWND, BOOL) override { return S_OK; }
    HRESULT AddWindow() override { return S_OK; }
    HRESULT ReleaseWindow() override { return S_OK; }

private:
    // The private destructor means the object only goes away through Release, once the count that
    // starts at one for the caller drops to zero.
    ~ModelessCallback() = default;
    std::atomic<ULONG> refs_{1};
};

}  // namespace

HostCallback::HostCallback(OutlookHost* host, SharedMailbox mailbox, ULONG context, Window* window)
    : host_(host), mailbox_(std::move(mailbox)), context_(context), window_(window) {}

// Drops the reference taken in RegisterModeless.
HostCallback::~HostCallback() {
    if (modeless_ != nullptr) modeless_->Release();
}

HRESULT HostCallback::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExtCallback)) {
        *out = this;
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG HostCallback::Release() {
    // The remaining count is saved before delete, so the return value never reads freed memory.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT HostCallback::planned(const char* method) {
    if (host_ == nullptr) return E_UNEXPECTED;
    // Both the context-specific kind, such as "Callback 3" for context 3, and plain "Callback" are
    // passed. A failure can therefore be planned for one context or for callbacks in general.
    return mailbox_->failures->checkKinds({"Callback " + std::to_string(context_), "Callback"}, method);
}

std::shared_ptr<MessageData> HostCallback::message() const {
    // A message shown in the window wins. object_ is used only when there is no window or the
    // window shows no message.
    if (window_ != nullptr && window_->message()) return window_->message();
    return object_;
}

std::vector<std::shared_ptr<MessageData>> HostCallback::selection() const {
    if (window_ == nullptr) return {};
    // Viewer contexts use the window's selection, and read-note contexts treat their one open
    // message as the selection. Any other context, or no window, gives an empty selection.
    if (window_->context() == EECONTEXT_VIEWER || window_->context() == EECONTEXT_REMOTEVIEWER ||
        window_->context() == EECONTEXT_SEARCHVIEWER) {
        return window_->selection();
    }
    if (window_->context() == EECONTEXT_READNOTEMESSAGE || window_->context() == EECONTEXT_READPOSTMESSAGE) {
        return {window_->message()};
    }
    return {};
}

HRESULT HostCallback::GetVersion(ULONG* version, ULONG) {
    if (HRESULT hr = planned("GetVersion"); FAILED(hr)) return hr;
    if (version == nullptr) return E_INVALIDARG;
    *version = host_->version();
    return S_OK;
}

HRESULT HostCallback::GetWindow(HWND* window) {
    if (HRESULT hr = planned("GetWindow"); FAILED(hr)) return hr;
    if (window == nullptr) return E_INVALIDARG;
    *window = window_ == nullptr ? nullptr : window_->hwnd();
    // Without a window handle the out value is still set to null, and S_FALSE marks success
    // without a window.
    return *window == nullptr ? S_FALSE : S_OK;
}

HRESULT HostCallback::GetMenu(HMENU* menu) {
    if (HRESULT hr = planned("GetMenu"); FAILED(hr)) return hr;
    if (menu == nullptr) return E_INVALIDARG;
    *menu = window_ == nullptr ? nullptr : window_->menu();
    return *menu == nullptr ? S_FALSE : S_OK;
}

HRESULT HostCallback::GetToolbar(ULONG tbid, HWND* toolbar) {
    if (HRESULT hr = planned("GetToolbar"); FAILED(hr)) return hr;
    if (toolbar == nullptr) return E_INVALIDARG;
    *toolbar = nullptr;
    // Only the standard and formatting toolbars exist. Any other id, or a window lacking that
    // toolbar, gives MAPI_E_NOT_FOUND.
    if (window_ != nullptr && tbid == EETBID_STANDARD) *toolbar = window_->toolbar();
    if (window_ != nullptr && tbid == kFormattingToolbar) *toolbar = window_->formattingToolbar();
    return *toolbar == nullptr ? MAPI_E_NOT_FOUND : S_OK;
}

HRESULT HostCallback::GetSession(LPMAPISESSION* session, LPADRBOOK* addressBook) {
    if (HRESULT hr = planned("GetSession"); FAILED(hr)) return hr;
    // Each out pointer is optional, and each object created starts with one reference that the
    // caller must release.
    if (session != nullptr) *session = newSessionObject(mailbox_);
    if (addressBook != nullptr) *addressBook = newAddressBookObject(mailbox_);
    return S_OK;
}

HRESULT HostCallback::GetObject(LPMDB* store, LPMAPIPROP* object) {
    if (HRESULT hr = planned("GetObject"); FAILED(hr)) return hr;
    if (store != nullptr) *store = newStoreObject(mailbox_);
    // The object is the current message if there is one, otherwise the folder the window shows.
    // With neither it stays null and the call still succeeds.
    if (object != nullptr) {
        *object = nullptr;
        if (std::shared_ptr<MessageData> current = message()) {
            *object = newMessageObject(mailbox_, current);
        } else if (window_ != nullptr && window_->folder()) {
            *object = newFolderObject(mailbox_, window_->folder());
        }
    }
    return S_OK;
}

HRESULT HostCallback::GetSelectionCount(ULONG* count) {
    if (HRESULT hr = planned("GetSelectionCount"); FAILED(hr)) return hr;
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<ULONG>(selection().size());
    return S_OK;
}

HRESULT HostCallback::GetSelectionItem(ULONG index, ULONG* idSize, LPENTRYID* id, ULONG* type, LPSTR messageClass,
                                       ULONG classSize, ULONG* messageFlags, ULONG) {
    if (HRESULT hr = planned("GetSelectionItem"); FAILED(hr)) return hr;
    const auto items = selection();
    // The index counts from zero, so index 2 with two items selected is rejected.
    if (index >= items.size()) return MAPI_E_INVALID_PARAMETER;
    const MessageData& item = *items[index];
    if (idSize != nullptr && id != nullptr) {
        // The entry id is copied into a MAPI buffer that the caller frees. A message without one
        // gets a zero-size buffer.
        const Bytes entryId = item.props.binary(PR_ENTRYID).value_or(Bytes{});
        LPVOID buffer = nullptr;
        if (SCODE sc = MAPIAllocateBuffer(static_cast<ULONG>(entryId.size()), &buffer); sc != S_OK) return sc;
        std::memcpy(buffer, entryId.data(), entryId.size());
        *id = static_cast<LPENTRYID>(buffer);
        *idSize = static_cast<ULONG>(entryId.size());
    }
    if (type != nullptr) *type = MAPI_MESSAGE;
    if (messageClass != nullptr && classSize > 0) {
        const std::string text = item.props.string(PR_MESSAGE_CLASS).value_or("");
        // The class is cut to leave room for the terminator: "IPM.Note" in a buffer of 5 becomes
        // "IPM." followed by NUL.
        const std::size_t copied = std::min<std::size_t>(text.size(), classSize - 1);
        std::memcpy(messageClass, text.data(), copied);
        messageClass[copied] = '\0';
    }
    if (messageFlags != nullptr) *messageFlags = item.messageFlags();
    return S_OK;
}

// A command's menu and position; a popup named by a command (EECMDID_Tools)
// is found in the menu bar. A single command is its own range, so first and
// last are the same position.
HRESULT HostCallback::GetMenuPos(ULONG command, HMENU* menu, ULONG* first, ULONG* last, ULONG) {
    if (HRESULT hr = planned("GetMenuPos"); FAILED(hr)) return hr;
    if (window_ == nullptr || window_->menu() == nullptr) return MAPI_E_NOT_FOUND;
    HMENU holder = nullptr;
    int position = -1;
    if (HMENU popup = window_->popupFor(command)) {
        // The loop does not stop at a match, so if the popup sits in the bar twice, the last
        // position is reported.
        for (int i = 0; i < GetMenuItemCount(window_->menu()); ++i) {
            if (GetSubMenu(window_->menu(), i) == popup) {
                holder = window_->menu();
                position = i;
            }
        }
    } else {
        FindMenuCommand(window_->menu(), command, &holder, &position);
    }
    if (holder == nullptr) return MAPI_E_NOT_FOUND;
    if (menu != nullptr) *menu = holder;
    if (first != nullptr) *first = static_cast<ULONG>(position);
    if (last != nullptr) *last = static_cast<ULONG>(position);
    return S_OK;
}

HRESULT HostCallback::GetRecipients(LPADRLIST* list) {
    if (HRESULT hr = planned("GetRecipients"); FAILED(hr)) return hr;
    if (list == nullptr) return E_INVALIDARG;
    *list = nullptr;
    const std::shared_ptr<MessageData> current = message();
    if (!current) return MAPI_E_NOT_FOUND;
    const std::size_t count = current->recipients.size();
    LPADRLIST out = nullptr;
    // Room for one entry is kept when there are no recipients, so the allocation is never for zero
    // entries.
    const ULONG size = static_cast<ULONG>(CbNewADRLIST(count == 0 ? 1 : count));
    if (SCODE sc = MAPIAllocateBuffer(size, reinterpret_cast<LPVOID*>(&out)); sc != S_OK) return sc;
    // Zeroing leaves cEntries at 0 and the value pointers null, so FreePadrlist after a failed
    // copy frees only the entries already filled.
    std::memset(out, 0, size);
    for (const RecipientData& recipient : current->recipients) {
        ADRENTRY& entry = out->aEntries[out->cEntries];
        if (HRESULT hr = recipient.props.getProps(nullptr, &entry.cValues, &entry.rgPropVals); FAILED(hr)) {
            FreePadrlist(out);
            return hr;
        }
        ++out->cEntries;
    }
    *list = out;
    return S_OK;
}

HRESULT HostCallback::SetRecipients(LPADRLIST list) {
    if (HRESULT hr = planned("SetRecipients"); FAILED(hr)) return hr;
    const std::shared_ptr<MessageData> current = message();
    if (!current || list == nullptr) return MAPI_E_INVALID_PARAMETER;
    // The list is replaced, not merged. Each new row gets a fresh id from nextRowId, so ids are
    // not reused within the message.
    current->recipients.clear();
    for (ULONG i = 0; i < list->cEntries; ++i) {
        RecipientData recipient;
        recipient.rowId = current->nextRowId++;
        for (ULONG p = 0; p < list->aEntries[i].cValues; ++p) {
            const SPropValue& value = list->aEntries[i].rgPropVals[p];
            // PT_ERROR placeholders and any incoming PR_ROWID are dropped, keeping the row id just
            // assigned.
            if (PROP_TYPE(value.ulPropTag) != PT_ERROR && PROP_ID(value.ulPropTag) != PROP_ID(PR_ROWID)) {
                recipient.props.set(value);
            }
        }
        current->recipients.push_back(std::move(recipient));
    }
    return S_OK;
}

HRESULT HostCallback::RegisterModeless(IExchExtModeless* modeless, IExchExtModelessCallback** callback) {
    if (HRESULT hr = planned("RegisterModeless"); FAILED(hr)) return hr;
    if (modeless == nullptr || callback == nullptr) return E_INVALIDARG;
    // The new object is AddRef'd before the old one is released, so registering the same object
    // again never drops its count to zero in between.
    modeless->AddRef();
    if (modeless_ != nullptr) modeless_->Release();
    modeless_ = modeless;
    *callback = new ModelessCallback;
    return S_OK;
}

}  // namespace selvane::outlook::host
