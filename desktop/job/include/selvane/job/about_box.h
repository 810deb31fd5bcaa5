// The About box: the product's name, its version and an OK button.
#pragma once

#include "selvane/ui/ui.h"

namespace selvane::job {

class CAboutDialog : public ui::Dialog {
public:
    static constexpr std::string_view kCaption = "About Selvane";
    enum ControlId : int { kProductName = 1701, kVersion };

    ui::DialogTemplate dialogTemplate() const override;
    void onCommand(int controlId, ui::Event event, int param) override;
};

}  // namespace selvane::job
