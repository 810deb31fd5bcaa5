// The four text fields and the location list that both entry dialogs show:
// their template, limits, reading, filling and the field check's focus.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/field_check.h"
#include "selvane/ui/ui.h"

namespace selvane::addressbook {

namespace field_id {
enum : int {
    kFirstName = 1101,
    kLastName = 1102,
    kEmail = 1103,
    kComputerId = 1104,
    kLocation = 1105,
};
}  // namespace field_id

inline constexpr std::array<std::string_view, 4> kLocationChoices = {"Home", "Office", "Laptop", "Other"};

// The control showing a field.
int controlOf(FieldIndex field);

// Labels and controls of the five fields, their first row at `top` (dialog units).
std::vector<ui::ControlSpec> contactFieldControls(int top);
// Height the fields take, in dialog units.
inline constexpr int kContactFieldsHeight = 90;

class ContactFields {
public:
    explicit ContactFields(ui::Window& window) : window_(window) {}

    void setLimits();
    void fill(const ContactRecord& record);  // the four text fields and the location entry
    void clearTexts();                       // the four text fields; the location choice stays
    void clearAll();
    // The location entry for a stored location: the list text it names (letter
    // case ignored), "Other" for anything else.
    void chooseLocationFor(std::string_view location);

    // Trimmed texts of the fields, the location being the chosen entry's text.
    std::array<std::string, record::kFieldCount> trimmedValues() const;

    // Runs the check; on failure shows its message and focuses the field.
    // Returns the record when every field passed.
    std::optional<ContactRecord> checkedRecord(const EntryCheckVariant& variant);

private:
    ui::Window& window_;
};

}  // namespace selvane::addressbook
