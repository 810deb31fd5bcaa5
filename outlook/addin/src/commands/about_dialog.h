// "Selvane - About Outlook Addin".
#pragma once

#include "selvane/ui/ui.h"

namespace selvane::mailward {

class AboutDialog : public ui::Dialog {
public:
    // Runs this dialog through the current UI's modal loop, with no owner unless one is given, and
    // returns what runModal returns.
    int DoModal(ui::Window* owner = nullptr) { return ui::current().runModal(*this, owner); }

    ui::DialogTemplate dialogTemplate() const override;
    void onCommand(int controlId, ui::Event event, int param) override;
};

}  // namespace selvane::mailward
