/*
 * Splits a line into its leading fields and checks each against its character limit, with the
 * computer id also required to be hex digits. A field is copied into the record only while every
 * field so far has passed.
 */
#include "selvane/addressbook/strict_reader.h"

#include <array>

namespace selvane::addressbook {

bool fieldPassesStrictCheck(FieldIndex index, std::string_view text) {
    if (characterCount(text) > kFieldLimits[index]) return false;
    return index != record::kComputerId || isHexDigits(text);
}

StrictLine readStrictLine(std::string_view line) {
    // One more than a record holds, so that a sixth field is seen.
    std::array<std::string_view, record::kFieldCount + 1> fields;
    StrictLine result;
    result.fieldCount = record::splitLeadingFields(line, fields);
    // The sixth field is never checked; it only lets the caller see that the line has too many.
    for (std::size_t i = 0; i < result.fieldCount && i < record::kFieldCount; ++i) {
        const auto index = static_cast<FieldIndex>(i);
        if (!fieldPassesStrictCheck(index, fields[i])) result.valid = false;
        if (result.valid) result.record.setField(index, fields[i]);
    }
    return result;
}

}  // namespace selvane::addressbook
