/*
 * Runs the invitation dialog: onInit loads the stored details into stored_ and shows the name and
 * e-mail when saving is on, and onOk checks the three fields, saves them when asked and opens the
 * invitation form. There is no location field, so the location read at init is written back as it
 * was, and the query carries no Computer ID.
 */
#include "selvane/contacts/send_tobrin_dialog.h"

#include <utility>

#include "personal_fields.h"
#include "selvane/contacts/web_form.h"

namespace selvane::contacts {

namespace {
constexpr PersonalFieldIds kFields{CSendTobrinDialog::kFirstName, CSendTobrinDialog::kLastName,
                                   CSendTobrinDialog::kEmail};
}

CSendTobrinDialog::CSendTobrinDialog(std::string captionWord, std::string formAddress)
    : captionWord_(std::move(captionWord)), formAddress_(std::move(formAddress)) {}

int CSendTobrinDialog::DoModal(ui::Window* owner) { return ui::current().runModal(*this, owner); }

ui::DialogTemplate CSendTobrinDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = captionWord_ + " - Send Tobrin";
    t.width = 220;
    t.height = 112;
    t.controls = {
        {0, ControlKind::Static, "Your Personal Information", {10, 8, 200, 10}},
    };
    AppendPersonalControls(t.controls, kFields);
    t.controls.insert(t.controls.end(), {
        {kSave, ControlKind::CheckBox, "Save this information", {10, 78, 120, 10}},
        {ui::kIdOk, ControlKind::Button, "OK", {104, 92, 50, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {160, 92, 50, 14}},
    });
    return t;
}

void CSendTobrinDialog::onInit() {
    ui::Window& w = window();
    stored_ = LoadStoredContactInfo();
    SetPersonalLimits(w, kFields);
    if (stored_.save) ShowStoredPersonal(w, kFields, stored_);
    // The checkbox mirrors the stored flag, whereas the contact dialog always ticks it.
    w.setChecked(kSave, stored_.save);
}

void CSendTobrinDialog::onCommand(int controlId, ui::Event event, int) {
    // Only clicks are handled; other events from any control are ignored.
    if (event != ui::Event::Clicked) return;
    if (controlId == ui::kIdOk) {
        onOk();
    } else if (controlId == ui::kIdCancel) {
        window().endDialog(ui::kIdCancel);
    }
}

void CSendTobrinDialog::onOk() {
    ui::Window& w = window();
    const std::optional<PersonalDetails> details = CheckPersonalFields(w, kFields, captionWord_);
    if (!details) return;

    // The location is the one loaded in onInit, empty when that load had to create the key with
    // defaults.
    SaveWhenAsked(w.isChecked(kSave), *details, stored_.location, captionWord_, w);

    const std::string address = QueryAddress(formAddress_)
                                    .add("fname", details->firstName)
                                    .add("lname", details->lastName)
                                    .add("email", details->email)
                                    .add("version", "38")
                                    .str();
    OpenWebForm(address, captionWord_, &w);
    // Closes with OK even when the browser could not be started.
    w.endDialog(ui::kIdOk);
}

}  // namespace selvane::contacts
