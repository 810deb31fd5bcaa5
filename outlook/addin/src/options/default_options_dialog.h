// "Selvane - Default Options": the saved defaults of the main window.
#pragma once

#include "options/options_record.h"
#include "selvane/ui/ui.h"

namespace selvane::mailward {

class DefaultOptionsDialog : public ui::Dialog {
public:
    enum ControlId : int {
        kEncrypt = 1001,
        kDecrypt,
        kShowContactDialog,
        kEnableAllWarnings,
        kReset,
    };

    // `record` is edited on OK; a dialog without one refuses OK.
    explicit DefaultOptionsDialog(OptionsRecord* record) : record_(record) {}

    int DoModal(ui::Window* owner = nullptr) { return ui::current().runModal(*this, owner); }

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void reset();
    void accept();
    void cancel();

    OptionsRecord* record_;
};

}  // namespace selvane::mailward
