// The desktop program's strict reading of one address-book line: exactly five
// fields, each within its length, the Computer ID hexadecimal digits only.
#pragma once

#include <cstddef>
#include <string_view>

#include "selvane/addressbook/contact_record.h"

namespace selvane::addressbook {

struct StrictLine {
    // Fields met, counting a sixth one (which ends the reading) but no further.
    std::size_t fieldCount = 0;
    // Every field met passed its check.
    bool valid = true;
    // The fields taken while the line was still valid; the rest stay empty.
    ContactRecord record;

    bool hasFiveFields() const { return fieldCount == record::kFieldCount; }
};

// Whether text may stand in the field at this position of a record line.
bool fieldPassesStrictCheck(FieldIndex index, std::string_view text);

StrictLine readStrictLine(std::string_view line);

}  // namespace selvane::addressbook
