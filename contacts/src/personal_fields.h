// Field handling that the contact and invitation dialogs share: limits,
// showing the stored details, the checks on OK and saving.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/contacts/stored_contact_info.h"
#include "selvane/ui/ui.h"

namespace selvane::contacts {

inline constexpr int kNameLimit = 40;
inline constexpr int kEmailLimit = 150;
inline constexpr int kOwnLocationLimit = 30;

struct PersonalFieldIds {
    int firstName;
    int lastName;
    int email;
};

struct PersonalDetails {
    std::string firstName;
    std::string lastName;
    std::string email;
};

// Blanks (spaces, tabs, line breaks) removed at both ends.
std::string Trim(std::string_view text);

// Appends the labelled first name, last name and e-mail fields, in rows from
// 24 dialog units down to 73.
void AppendPersonalControls(std::vector<ui::ControlSpec>& controls, const PersonalFieldIds& ids);

void SetPersonalLimits(ui::Window& window, const PersonalFieldIds& ids);
void ShowStoredPersonal(ui::Window& window, const PersonalFieldIds& ids,
                        const StoredContactInfo& stored);

// Trims the field, writes the trimmed text back and returns it.
std::string TrimField(ui::Window& window, int id);
// Shows `message` titled `captionWord` with OK and puts the focus on the field.
void RefuseField(ui::Window& window, int id, std::string_view message,
                 std::string_view captionWord);

// Checks first name, last name and e-mail address in that order; the first
// failure is shown and nothing is returned.
std::optional<PersonalDetails> CheckPersonalFields(ui::Window& window, const PersonalFieldIds& ids,
                                                   std::string_view captionWord);

// Writes the details when the user asked for it; a failed write is reported
// and the caller goes on with the submission.
void SaveWhenAsked(bool asked, const PersonalDetails& details, std::string_view location,
                   std::string_view captionWord, ui::Window& owner);

}  // namespace selvane::contacts
