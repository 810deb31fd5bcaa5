// The IExchExtCallback the host hands the extension in one context.
#pragma once

#include <atomic>
#include <memory>

#include "selvane/outlook/host/host.h"

namespace selvane::outlook::host {

class HostCallback final : public IExchExtCallback {
public:
    // window null: the session or a property sheet.
    HostCallback(OutlookHost* host, SharedMailbox mailbox, ULONG context, Window* window);

    // The object GetObject reports when there is no window (a delivered message).
    void setObject(std::shared_ptr<MessageData> message) { object_ = std::move(message); }
    // The window or the host went away; later calls fail.
    void detach() {
        host_ = nullptr;
        window_ = nullptr;
    }
    IExchExtModeless* modeless() const { return modeless_; }

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    HRESULT GetVersion(ULONG* version, ULONG flags) override;
    HRESULT GetWindow(HWND* window) override;
    HRESULT GetMenu(HMENU* menu) override;
    HRESULT GetToolbar(ULONG tbid, HWND* toolbar) override;
    HRESULT GetSession(LPMAPISESSION* session, LPADRBOOK* addressBook) override;
    HRESULT GetObject(LPMDB* store, LPMAPIPROP* object) override;
    HRESULT GetSelectionCount(ULONG* count) override;
    HRESULT GetSelectionItem(ULONG index, ULONG* idSize, LPENTRYID* id, ULONG* type, LPSTR messageClass,
                             ULONG classSize, ULONG* messageFlags, ULONG flags) override;
    HRESULT GetMenuPos(ULONG command, HMENU* menu, ULONG* first, ULONG* last, ULONG flags) override;
    HRESULT GetRecipients(LPADRLIST* list) override;
    HRESULT SetRecipients(LPADRLIST list) override;
    HRESULT RegisterModeless(IExchExtModeless* modeless, IExchExtModelessCallback** callback) override;

private:
    ~HostCallback();
    HRESULT planned(const char* method);
    std::vector<std::shared_ptr<MessageData>> selection() const;
    std::shared_ptr<MessageData> message() const;

    std::atomic<ULONG> refs_{1};
    OutlookHost* host_;
    SharedMailbox mailbox_;
    ULONG context_;
    Window* window_;
    std::shared_ptr<MessageData> object_;
    IExchExtModeless* modeless_ = nullptr;
};

}  // namespace selvane::outlook::host
