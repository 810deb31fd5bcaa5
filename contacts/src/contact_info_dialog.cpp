/*
 * Runs the dialog for the user's own contact details. The template lays out the shared name and
 * e-mail rows plus a location choice, and onInit fills them from the registry. onOk checks the
 * fields, saves them when the box is ticked and opens the contact form with the Computer ID.
 * chooseLocation keeps the free-text location enabled only while Other is selected, at init and,
 * through onCommand, when the selection changes. kLocations must stay in LocationChoice order,
 * since indexes of one serve as values of the other.
 */
#include "selvane/contacts/contact_info_dialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "personal_fields.h"
#include "selvane/contacts/web_form.h"
#include "selvane/engine/engine.h"

namespace selvane::contacts {

namespace {

constexpr PersonalFieldIds kFields{CContactInfoDialog::kFirstName, CContactInfoDialog::kLastName,
                                   CContactInfoDialog::kEmail};
constexpr std::array<std::string_view, 4> kLocations{"Home", "Office", "Laptop", "Other"};

// Upper-cases for the case-blind location match; casting through unsigned char keeps std::toupper
// defined for bytes above 127.
std::string UpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

CContactInfoDialog::CContactInfoDialog(std::string captionWord, std::string formAddress)
    : captionWord_(std::move(captionWord)), formAddress_(std::move(formAddress)) {}

int CContactInfoDialog::DoModal(ui::Window* owner) { return ui::current().runModal(*this, owner); }

ui::DialogTemplate CContactInfoDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = captionWord_ + " - Send Contact Information";
    t.width = 220;
    t.height = 150;
    t.controls = {
        {0, ControlKind::Static, "Please complete your contact information.", {10, 8, 200, 10}},
    };
    AppendPersonalControls(t.controls, kFields);
    t.controls.insert(t.controls.end(), {
        {0, ControlKind::Static, "Location:", {10, 80, 60, 10}},
        {kLocation, ControlKind::DropDownList, "", {75, 78, 70, 60}},
        {kOwnLocation, ControlKind::Edit, "", {75, 96, 135, 13}, ui::kDisabled},
        {kSave, ControlKind::CheckBox, "Save this information", {10, 114, 120, 10}},
        {ui::kIdOk, ControlKind::Button, "OK", {104, 130, 50, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {160, 130, 50, 14}},
    });
    return t;
}

void CContactInfoDialog::onInit() {
    ui::Window& w = window();
    for (std::string_view location : kLocations) w.addItem(kLocation, location);
    // Loading creates the key with defaults when it cannot be opened, so even a first run leaves
    // the five values stored.
    const StoredContactInfo stored = LoadStoredContactInfo();
    SetPersonalLimits(w, kFields);
    w.setLimit(kOwnLocation, kOwnLocationLimit);
    // With saving off, nothing stored is shown and Home is preselected; the box below is ticked
    // either way, so a later OK saves unless the user unticks it.
    if (stored.save) {
        showStored(stored);
    } else {
        chooseLocation(kHome);
    }
    w.setChecked(kSave, true);
}

void CContactInfoDialog::showStored(const StoredContactInfo& stored) {
    ui::Window& w = window();
    ShowStoredPersonal(w, kFields, stored);
    // Matching ignores case and outer blanks: "  laptop " picks Laptop. Any other text, including
    // the empty one of a first run, selects Other and is shown untrimmed.
    const std::string location = UpperAscii(Trim(stored.location));
    if (location == "HOME") {
        chooseLocation(kHome);
    } else if (location == "OFFICE") {
        chooseLocation(kOffice);
    } else if (location == "LAPTOP") {
        chooseLocation(kLaptop);
    } else {
        chooseLocation(kOther);
        w.setText(kOwnLocation, stored.location);
    }
}

void CContactInfoDialog::chooseLocation(int choice) {
    window().setCurrentIndex(kLocation, choice);
    window().setEnabled(kOwnLocation, choice == kOther);
}

void CContactInfoDialog::onCommand(int controlId, ui::Event event, int) {
    if (controlId == kLocation && event == ui::Event::SelectionChanged) {
        const bool other = window().currentIndex(kLocation) == kOther;
        window().setEnabled(kOwnLocation, other);
        if (other) window().setFocus(kOwnLocation);
    } else if (controlId == ui::kIdOk && event == ui::Event::Clicked) {
        onOk();
    } else if (controlId == ui::kIdCancel && event == ui::Event::Clicked) {
        window().endDialog(ui::kIdCancel);
    }
}

void CContactInfoDialog::onOk() {
    ui::Window& w = window();
    const std::optional<PersonalDetails> details = CheckPersonalFields(w, kFields, captionWord_);
    if (!details) return;
    const int choice = w.currentIndex(kLocation);
    std::string location;
    // No selection (index -1) is handled like Other, so the free text is used and must not be
    // blank.
    if (choice == kOther || choice < 0) {
        location = TrimField(w, kOwnLocation);
        if (location.empty()) {
            RefuseField(w, kOwnLocation, "Location Cannot be blank.", captionWord_);
            return;
        }
    } else {
        // A fixed choice sends its canonical text, so a stored "office" goes out as "Office".
        location = std::string(kLocations[static_cast<std::size_t>(choice)]);
    }

    // Saving comes before the browser is opened, and a failed save is only reported: the form
    // still opens.
    SaveWhenAsked(w.isChecked(kSave), *details, location, captionWord_, w);

    // Values are percent-encoded as added; keys go in as written. The Computer ID is read now, so
    // it follows the machine identity current when OK is pressed.
    const std::string address = QueryAddress(formAddress_)
                                    .add("hostid", engine::hostIdText())
                                    .add("fname", details->firstName)
                                    .add("lname", details->lastName)
                                    .add("email", details->email)
                                    .add("location", location)
                                    .add("version", "38")
                                    .str();
    OpenWebForm(address, captionWord_, &w);
    // Ends with OK whether or not the browser took the address; OpenWebForm has already told the
    // user to browse by hand when it did not.
    w.endDialog(ui::kIdOk);
}

}  // namespace selvane::contacts
