/*
 * Helpers both dialogs use for the first name, last name and e-mail fields: building their
 * controls, limiting and filling them, and on OK trimming, checking and optionally saving them.
 * CheckPersonalFields runs first and its result feeds SaveWhenAsked; every refusal goes through
 * RefuseField, which leaves the dialog open with focus on the refused field.
 */
#include "personal_fields.h"

namespace selvane::contacts {

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}

std::string Trim(std::string_view text) {
    // For "  ab \n" first is 2 and last is 3, giving substr(2, 2) = "ab"; empty text, or text made
    // only of blanks, yields an empty string.
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

void AppendPersonalControls(std::vector<ui::ControlSpec>& controls, const PersonalFieldIds& ids) {
    using ui::ControlKind;
    controls.insert(controls.end(), {
        {0, ControlKind::Static, "First Name:", {10, 26, 60, 10}},
        {ids.firstName, ControlKind::Edit, "", {75, 24, 135, 13}},
        {0, ControlKind::Static, "Last Name:", {10, 44, 60, 10}},
        {ids.lastName, ControlKind::Edit, "", {75, 42, 135, 13}},
        {0, ControlKind::Static, "Email Address:", {10, 62, 60, 10}},
        {ids.email, ControlKind::Edit, "", {75, 60, 135, 13}},
    });
}

void SetPersonalLimits(ui::Window& window, const PersonalFieldIds& ids) {
    window.setLimit(ids.firstName, kNameLimit);
    window.setLimit(ids.lastName, kNameLimit);
    window.setLimit(ids.email, kEmailLimit);
}

void ShowStoredPersonal(ui::Window& window, const PersonalFieldIds& ids,
                        const StoredContactInfo& stored) {
    window.setText(ids.firstName, Trim(stored.firstName));
    window.setText(ids.lastName, Trim(stored.lastName));
    window.setText(ids.email, Trim(stored.email));
}

std::string TrimField(ui::Window& window, int id) {
    std::string trimmed = Trim(window.text(id));
    // Writing back means the user sees the trimmed value even when the check that follows refuses
    // it.
    window.setText(id, trimmed);
    return trimmed;
}

void RefuseField(ui::Window& window, int id, std::string_view message,
                 std::string_view captionWord) {
    ui::current().messageBox(message, captionWord, ui::Buttons::Ok, ui::Icon::None, &window);
    // Focus is set only after the message box call returns.
    window.setFocus(id);
}

std::optional<PersonalDetails> CheckPersonalFields(ui::Window& window, const PersonalFieldIds& ids,
                                                   std::string_view captionWord) {
    PersonalDetails details;
    // Each field is trimmed just before its own check, so fields after the first failure keep
    // their untrimmed text.
    details.firstName = TrimField(window, ids.firstName);
    if (details.firstName.empty()) {
        RefuseField(window, ids.firstName, "First Name Cannot be blank.", captionWord);
        return std::nullopt;
    }
    details.lastName = TrimField(window, ids.lastName);
    if (details.lastName.empty()) {
        RefuseField(window, ids.lastName, "Last Name Cannot be blank.", captionWord);
        return std::nullopt;
    }
    details.email = TrimField(window, ids.email);
    if (details.email.empty()) {
        RefuseField(window, ids.email, "Email address cannot be blank.", captionWord);
        return std::nullopt;
    }
    // Only an "@" and a "." somewhere, in any order, are required: "ada@example" and
    // "ada.example.org" are refused, "a.b@c" passes.
    if (details.email.find('@') == std::string::npos ||
        details.email.find('.') == std::string::npos) {
        RefuseField(window, ids.email, "Please enter valid email address", captionWord);
        return std::nullopt;
    }
    return details;
}

void SaveWhenAsked(bool asked, const PersonalDetails& details, std::string_view location,
                   std::string_view captionWord, ui::Window& owner) {
    if (!asked) return;
    // The flag stored is always true because this runs only when the box is ticked; any result
    // other than 1 gets a warning and the caller carries on.
    if (StoreContactInfo(true, details.firstName, details.lastName, details.email, location) != 1) {
        ui::current().messageBox("Your contact information couldn't be saved.", captionWord,
                                 ui::Buttons::Ok, ui::Icon::Warning, &owner);
    }
}

}  // namespace selvane::contacts
