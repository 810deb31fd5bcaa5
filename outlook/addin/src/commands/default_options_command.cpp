// Default Options: edit the saved defaults and bring this window in line.
#include "commands/command_handlers.h"
#include "common/messages.h"
#include "extension/addin_state.h"
#include "extension/extension_object.h"
#include "options/default_options_dialog.h"
#include "options/options_store.h"

namespace selvane::mailward {

int RunDefaultOptions(ExtensionObject& extension) {
    ExtensionState& state = extension.state();
    // Reloaded so the dialog opens on the stored values.
    ReadDefaults(state.defaults);
    DefaultOptionsDialog(&state.defaults).DoModal();
    // Cancel or a failed save returns 0 and leaves this window's message options unchanged.
    if (state.defaults.accepted != 1) return 0;
    if (WriteDefaults(state.defaults) != 1) {
        ShowMessage("An error occurred while saving default options. Error 107", ui::Icon::Warning);
        return 0;
    }
    DeriveMessageOptions(state.message, state.defaults);
    if (WordEditorInForce()) {
        // With Word as editor both encrypt-next toggles restart from the new default, which is why
        // DoCommand refreshes the menu on a return of 1.
        state.explorerEncryptNext = state.defaults.encrypt;
        state.readEncryptNext = state.defaults.encrypt;
    }
    return 1;
}

}  // namespace selvane::mailward
