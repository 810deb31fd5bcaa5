/*
 * Builds the About box from a template showing the product name, a version line and a default OK
 * button, and closes the box when OK is clicked.
 */
#include "selvane/job/about_box.h"

#include "selvane/job/job_texts.h"

namespace selvane::job {

ui::DialogTemplate CAboutDialog::dialogTemplate() const {
    ui::DialogTemplate t;
    t.caption = std::string(kCaption);
    t.width = 170;
    t.height = 62;
    t.controls.push_back({kProductName, ui::ControlKind::Static, std::string(text::kProductName), {10, 10, 150, 8}});
    t.controls.push_back({kVersion, ui::ControlKind::Static, "Version " + std::string(text::kVersion), {10, 22, 150, 8}});
    t.controls.push_back({ui::kIdOk, ui::ControlKind::Button, "OK", {113, 40, 50, 14}, ui::kDefault});
    return t;
}

void CAboutDialog::onCommand(int controlId, ui::Event event, int /*param*/) {
    // Only a click on OK ends the dialog; every other command is ignored.
    if (event == ui::Event::Clicked && controlId == ui::kIdOk) window().endDialog(ui::kIdOk);
}

}  // namespace selvane::job
