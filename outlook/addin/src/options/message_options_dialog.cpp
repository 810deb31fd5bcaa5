/*
 * Edits per-message encryption options in the caller's OptionsRecord for one compose window.
 * onInit shows the record through the shared encrypt_choices helpers, Default... reloads the saved
 * defaults from the store into the controls, and Done writes the controls back and marks the
 * options as set. Cancel and the close box both clear optionsSet and accepted, so options
 * confirmed earlier for this message are dropped as well.
 */
#include "options/message_options_dialog.h"

#include "common/messages.h"
#include "options/encrypt_choices.h"
#include "options/options_store.h"

namespace selvane::mailward {

namespace choices = encrypt_choices;

ui::DialogTemplate MessageOptionsDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Change encrypt options for this email";
    t.width = 233;
    t.height = 153;
    t.controls = {
        {0, ControlKind::Static,
         "These settings will override the default encryption options and will apply only to current email.",
         {10, 6, 213, 18}},
        {choices::kBindRadio, ControlKind::Radio, "Bind to recipients computer", {14, 30, 200, 10}, ui::kGroupStart},
        {choices::kPasswordOnlyRadio, ControlKind::Radio,
         "Do not bind to recipients computer. Encrypt using password only", {14, 58, 206, 10}},
        {choices::kAddPassword, ControlKind::CheckBox, "Add Additional Password", {26, 43, 180, 10}},
        {choices::kEntireEmailRadio, ControlKind::Radio, "Encrypt entire email (Message and Attachment)",
         {14, 78, 206, 10}, ui::kGroupStart},
        {choices::kAttachmentsOnlyRadio, ControlKind::Radio, "Encrypt Attachments Only", {14, 92, 206, 10}},
        {0, ControlKind::Static, "Days Valid For:", {14, 112, 60, 10}},
        {choices::kDays, ControlKind::DropDownList, "", {80, 110, 80, 90}},
        {kReset, ControlKind::Button, "Default...", {10, 132, 60, 14}},
        {ui::kIdOk, ControlKind::Button, "OK", {110, 132, 55, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {170, 132, 55, 14}},
    };
    return t;
}

void MessageOptionsDialog::onInit() {
    choices::Init(window());
    // With no record the controls keep the state the template gives them, and accept later refuses
    // with error 103.
    if (record_ != nullptr) choices::Show(window(), *record_);
}

void MessageOptionsDialog::onCommand(int controlId, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kReset: reset(); break;
        case ui::kIdOk: accept(); break;
        case ui::kIdCancel: cancel(); break;
        default: choices::OnClicked(window(), controlId); break;
    }
}

bool MessageOptionsDialog::onClose(ui::CloseReason) {
    if (record_ != nullptr) {
        // With optionsSet back at 0, DeriveMessageOptions takes the defaults again for this
        // message.
        record_->optionsSet = 0;
        record_->accepted = 0;
    }
    return true;
}

void MessageOptionsDialog::reset() {
    ui::Window& w = window();
    const int answer = ShowMessage("Are you sure you want to reset the changes to\n the Default options?",
                                   ui::Icon::Warning, ui::Buttons::YesNo, &w);
    if (answer != ui::kAnswerYes) return;
    OptionsRecord defaults;
    // Only kDefaultsRead counts. When the defaults key was missing, ReadDefaults stores built-in
    // values and returns kDefaultsWrittenFresh; that case still shows this error and leaves the
    // controls as they are.
    if (ReadDefaults(defaults) != kDefaultsRead) {
        ShowMessage("ErrorCode: 101, Error while reading default values.", ui::Icon::None, ui::Buttons::Ok, &w,
                    "Selvane-Error");
        return;
    }
    // Only the controls change; the record waits for OK.
    choices::Show(w, defaults);
}

void MessageOptionsDialog::accept() {
    ui::Window& w = window();
    if (record_ == nullptr) {
        ShowMessage("An error occurred. Error: 103", ui::Icon::Error, ui::Buttons::Ok, &w);
        w.endDialog(ui::kIdCancel);
        return;
    }
    choices::Read(w, *record_);
    // Confirmed options take over from the Encrypt switch: the send encrypts
    // because options are set, so both are never on together.
    record_->optionsSet = 1;
    record_->encrypt = 0;
    record_->accepted = 1;
    w.endDialog(ui::kIdOk);
}

void MessageOptionsDialog::cancel() {
    // Reuses the close-box path, so both ways out clear optionsSet and accepted alike.
    onClose(ui::CloseReason::CloseBox);
    window().endDialog(ui::kIdCancel);
}

}  // namespace selvane::mailward
