/*
 * Checks the five values of a contact entry against an ordered list of steps and reports the first
 * failure with its field and message. Each step pairs a field with one test: empty, more
 * characters than the field's limit, a separator character, a missing @ or full stop in the email,
 * or a computer ID that is not hexadecimal. The two variants differ in the wording of two
 * empty-field messages. They also differ in whether the location's separator test comes before its
 * length test.
 */
#include "selvane/addressbook/field_check.h"

#include <vector>

namespace selvane::addressbook {
namespace {

enum class Test { Empty, TooLong, Separator, NoAtSign, NoFullStop, NotHex };

struct Step {
    FieldIndex field;
    Test test;
    std::string_view message;
};

// Tabs and line breaks split a line just as a comma does, so they are refused
// with the comma: stored, they would break the file for every later reader.
bool holdsSeparator(std::string_view value) { return value.find_first_of(",\t\r\n") != std::string_view::npos; }

bool fails(Test test, FieldIndex field, std::string_view value) {
    switch (test) {
        case Test::Empty: return value.empty();
        // Counts characters, not bytes, so a 40-character name of accented letters passes even
        // though it takes more than 40 bytes.
        case Test::TooLong: return characterCount(value) > kFieldLimits[field];
        case Test::Separator: return holdsSeparator(value);
        case Test::NoAtSign: return value.find('@') == std::string_view::npos;
        // The email needs only some @ and some full stop anywhere: "a@b." passes, because the
        // order of the two is not tested.
        case Test::NoFullStop: return value.find('.') == std::string_view::npos;
        case Test::NotHex: return !isHexDigits(value);
    }
    return false;
}

std::vector<Step> stepsFor(const EntryCheckVariant& variant) {
    using record::kComputerId, record::kEmail, record::kFirstName, record::kLastName, record::kLocation;
    // Order decides which message the user sees when several steps fail; a comma in the computer
    // ID fails NotHex first and gets "Please enter a valid Computer ID."
    std::vector<Step> steps = {
        {kFirstName, Test::Empty, "Please enter a First Name."},
        {kFirstName, Test::TooLong, "First name cannot be more than 40 characters long."},
        {kFirstName, Test::Separator, "Comma ',' is not allowed in the First Name."},
        {kLastName, Test::Empty, "Please enter a Last Name."},
        {kLastName, Test::TooLong, "Last name cannot be more than 40 characters long."},
        {kLastName, Test::Separator, "Comma ',' is not allowed in the Last Name."},
        {kEmail, Test::Empty, variant.emailEmpty},
        {kEmail, Test::TooLong, "Email address cannot be more than 150 characters long."},
        {kEmail, Test::Separator, "Comma ',' is not allowed in the Email."},
        {kEmail, Test::NoAtSign, "You have entered an invalid Email Address."},
        {kEmail, Test::NoFullStop, "You have entered an invalid Email Address."},
        {kComputerId, Test::Empty, variant.computerIdEmpty},
        {kComputerId, Test::TooLong, "Computer ID cannot be more than 12 characters long."},
        {kComputerId, Test::NotHex, "Please enter a valid Computer ID."},
        {kComputerId, Test::Separator, "Comma ',' is not allowed in the Computer ID."},
        {kLocation, Test::Empty, "Please enter a Location."},
    };
    const Step locationLength{kLocation, Test::TooLong, "Location cannot be more than 30 characters long."};
    const Step locationSeparator{kLocation, Test::Separator, "Comma ',' is not allowed in the Location."};
    // Only the location's last two steps change places: for a 31-character location holding a
    // comma, Manually Add reports the comma and Edit Address the length.
    if (variant.locationSeparatorBeforeLength) {
        steps.push_back(locationSeparator);
        steps.push_back(locationLength);
    } else {
        steps.push_back(locationLength);
        steps.push_back(locationSeparator);
    }
    return steps;
}

}  // namespace

// Edit Address tests the location's length before its separator; Manually Add tests the separator
// first and words its two empty-field messages slightly differently.
const EntryCheckVariant kEditAddressChecks{"Please enter an Email Address.", "Please enter a Computer ID.", false};
const EntryCheckVariant kManuallyAddChecks{"Please enter an Email Address", "Please Enter a Computer ID.", true};

std::optional<FieldCheckFailure> checkEntryFields(const EntryValues& values, const EntryCheckVariant& variant) {
    // The step list is built afresh on every call.
    for (const Step& step : stepsFor(variant)) {
        if (fails(step.test, step.field, values[step.field])) return FieldCheckFailure{step.field, step.message};
    }
    return std::nullopt;
}

}  // namespace selvane::addressbook
