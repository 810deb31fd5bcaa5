// The field check both entry dialogs run before anything is stored. The two
// dialogs differ only in two message texts and in the order of the location's
// last two tests; EntryCheckVariant holds those differences as data.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "selvane/addressbook/contact_record.h"

namespace selvane::addressbook {

struct EntryCheckVariant {
    std::string_view emailEmpty;
    std::string_view computerIdEmpty;
    bool locationSeparatorBeforeLength = false;
};

extern const EntryCheckVariant kEditAddressChecks;
extern const EntryCheckVariant kManuallyAddChecks;

using EntryValues = std::array<std::string_view, record::kFieldCount>;

struct FieldCheckFailure {
    FieldIndex field;
    std::string_view message;
};

// Checks trimmed values in field order; the first failure, or nothing when all pass.
std::optional<FieldCheckFailure> checkEntryFields(const EntryValues& values, const EntryCheckVariant& variant);

}  // namespace selvane::addressbook
