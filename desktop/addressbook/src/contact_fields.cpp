/*
 * Lays out and drives the five contact fields used by the entry dialogs: four edit boxes and a
 * location drop-down list, at fixed control ids in record order. contactFieldControls builds their
 * template rows. A ContactFields wrapper over a window then sets length limits and location
 * choices, fills the fields from a record, clears them and reads them back. checkedRecord trims
 * the texts and runs the entry checks. On a failure it warns the user and moves focus to the field
 * at fault; otherwise it builds a ContactRecord.
 */
#include "selvane/addressbook/contact_fields.h"

#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {
namespace {

constexpr std::array<int, record::kFieldCount> kControls = {field_id::kFirstName, field_id::kLastName,
                                                             field_id::kEmail, field_id::kComputerId,
                                                             field_id::kLocation};
constexpr std::array<std::string_view, record::kFieldCount> kLabels = {
    "First Name:", "Last Name:", "Email Address:", "Computer ID:", "Location:"};

constexpr int kLabelX = 10, kLabelWidth = 60, kFieldX = 75, kFieldWidth = 150, kRowHeight = 18, kEditHeight = 12;

// Case folding covers ASCII A to Z only; every other byte, including the parts of UTF-8 sequences,
// must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

int controlOf(FieldIndex field) { return kControls[field]; }

std::vector<ui::ControlSpec> contactFieldControls(int top) {
    std::vector<ui::ControlSpec> controls;
    for (std::size_t i = 0; i < record::kFieldCount; ++i) {
        const int y = top + static_cast<int>(i) * kRowHeight;
        // Labels get id 0 and sit 2 units below their row so that they line up with the 12-unit
        // edit boxes.
        controls.push_back({0, ui::ControlKind::Static, std::string(kLabels[i]), {kLabelX, y + 2, kLabelWidth, 8}});
        if (i == record::kLocation) {
            // Only the location is picked from a list, so setLimits gives it choices rather than a
            // length limit.
            controls.push_back({kControls[i], ui::ControlKind::DropDownList, "", {kFieldX, y, 70, 60}});
        } else {
            controls.push_back({kControls[i], ui::ControlKind::Edit, "", {kFieldX, y, kFieldWidth, kEditHeight}});
        }
    }
    return controls;
}

void ContactFields::setLimits() {
    // The loop stops before kLocation, which is the last field index, so only the four text fields
    // get limits.
    for (std::size_t i = 0; i < record::kLocation; ++i) {
        window_.setLimit(kControls[i], static_cast<int>(kFieldLimits[i]));
    }
    window_.clearItems(field_id::kLocation);
    for (auto choice : kLocationChoices) window_.addItem(field_id::kLocation, choice);
    // Index -1 leaves no location chosen; until the user picks one, checkedRecord fails on the
    // location's Empty step.
    window_.setCurrentIndex(field_id::kLocation, -1);
}

void ContactFields::fill(const ContactRecord& record) {
    for (std::size_t i = 0; i < record::kLocation; ++i) {
        window_.setText(kControls[i], record.field(static_cast<FieldIndex>(i)));
    }
    chooseLocationFor(record.location.view());
}

void ContactFields::clearTexts() {
    for (std::size_t i = 0; i < record::kLocation; ++i) window_.setText(kControls[i], "");
}

void ContactFields::clearAll() {
    clearTexts();
    window_.setCurrentIndex(field_id::kLocation, -1);
}

void ContactFields::chooseLocationFor(std::string_view location) {
    // Falls back to the last choice; any choice matching without regard to ASCII case replaces it,
    // and the last match found wins.
    int chosen = static_cast<int>(kLocationChoices.size()) - 1;  // "Other"
    for (std::size_t i = 0; i < kLocationChoices.size(); ++i) {
        if (equalsIgnoringCase(location, kLocationChoices[i])) chosen = static_cast<int>(i);
    }
    window_.setCurrentIndex(field_id::kLocation, chosen);
}

std::array<std::string, record::kFieldCount> ContactFields::trimmedValues() const {
    std::array<std::string, record::kFieldCount> values;
    for (std::size_t i = 0; i < record::kLocation; ++i) {
        values[i] = std::string(trimBlanks(window_.text(kControls[i])));
    }
    const int location = window_.currentIndex(field_id::kLocation);
    // With no selection the location stays empty, which the Empty check then reports.
    if (location >= 0) values[record::kLocation] = window_.itemText(field_id::kLocation, location);
    return values;
}

std::optional<ContactRecord> ContactFields::checkedRecord(const EntryCheckVariant& variant) {
    const auto values = trimmedValues();
    EntryValues views;
    for (std::size_t i = 0; i < values.size(); ++i) views[i] = values[i];
    // The first failing step wins: its message is shown as a warning and focus moves to that
    // field's control.
    if (const auto failure = checkEntryFields(views, variant)) {
        tell(failure->message, ui::Icon::Warning, ui::Buttons::Ok, &window_);
        window_.setFocus(controlOf(failure->field));
        return std::nullopt;
    }
    ContactRecord record;
    // makeRecord can still refuse values a field will not hold; that case returns nothing and
    // shows no message.
    if (!makeRecord(record, views[0], views[1], views[2], views[3], views[4])) return std::nullopt;
    return record;
}

}  // namespace selvane::addressbook
