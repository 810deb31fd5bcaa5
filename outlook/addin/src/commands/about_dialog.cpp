/*
 * Lays out the About dialog: a caption, a line with version and release, a support line and a
 * default OK button. It ends the dialog with kIdOk when that button is clicked.
 */
#include "commands/about_dialog.h"

#include <string>

namespace selvane::mailward {

ui::DialogTemplate AboutDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - About Outlook Addin";
    t.width = 220;
    t.height = 70;
    // Both text lines share control id 0. Only the default button carries an id that onCommand
    // checks.
    t.controls = {
        {0, ControlKind::Static,
         std::string("Selvane Outlook Add-in, version ") + MAILWARD_VERSION + ", released " + MAILWARD_RELEASE_DATE,
         {8, 8, 204, 10}},
        {0, ControlKind::Static, "Customer support: support@quorrin.com", {8, 24, 204, 10}},
        {ui::kIdOk, ControlKind::Button, "OK", {156, 48, 56, 14}, ui::kDefault},
    };
    return t;
}

void AboutDialog::onCommand(int controlId, ui::Event event, int) {
    // Any other control or event is ignored, so the dialog stays open.
    if (controlId == ui::kIdOk && event == ui::Event::Clicked) window().endDialog(ui::kIdOk);
}

}  // namespace selvane::mailward
