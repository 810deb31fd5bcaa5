// "Selvane - Change encrypt options for this email": options that replace the
// defaults for the message of one compose window.
#pragma once

#include "options/options_record.h"
#include "selvane/ui/ui.h"

namespace selvane::mailward {

class MessageOptionsDialog : public ui::Dialog {
public:
    enum ControlId : int { kReset = 1001 };

    explicit MessageOptionsDialog(OptionsRecord* record) : record_(record) {}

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
