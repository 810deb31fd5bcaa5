// Selection and delivery events of the extension object.
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "extension/outlook_version.h"
#include "receive/delivery.h"

namespace selvane::mailward {

void ExtensionObject::OnSelectionChange(LPEXCHEXTCALLBACK callback) {
    AddinState& addin = Addin();
    // Only after Tools > Options was open could the editor have changed.
    if (addin.optionsSheet == 0) return;
    if (state_.context == EECONTEXT_VIEWER) {
        const int wordBefore = addin.wordEditor;
        addin.versionFound = ReadEditorPreference(state_.outlookVersionText, state_.editorFormat);
        if (addin.wordEditor != wordBefore) {
            const int toggle = WordEditorInForce() ? state_.defaults.encrypt : 0;
            state_.explorerEncryptNext = toggle;
            state_.readEncryptNext = toggle;
            InitMenu(callback);
        }
    }
    addin.optionsSheet = 0;
}

void ExtensionObject::OnObjectChange(LPEXCHEXTCALLBACK) {}

HRESULT ExtensionObject::OnDelivery(LPEXCHEXTCALLBACK callback) {
    receive::OnDelivery(*this, callback);
    return S_FALSE;
}

}  // namespace selvane::mailward
