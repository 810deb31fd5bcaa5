// The small object registered with Outlook for modeless windows. The add-in
// opens none, so it only answers Outlook's calls.
#pragma once

#include "selvane/mapi/exchext.h"

namespace selvane::mailward {

class ModelessHandler final : public IExchExtModeless {
public:
    ModelessHandler() = default;
    virtual ~ModelessHandler() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TranslateAccelerator(LPMSG pmsg) override;
    HRESULT EnableModeless(HWND hwnd, BOOL fEnable) override;

private:
    ULONG references_ = 1;
};

}  // namespace selvane::mailward
