// The SDK's lenient address-book reader: every non-empty line becomes a record
// from its first five fields, in order, with no length or character check.
// Fields a line lacks are absent; fields past the fifth are ignored.
#pragma once

#include <array>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "c_allocation.h"
#include "selvane/record/record_line.h"

namespace selvane::sdk {

struct LenientRecord {
    std::array<std::string_view, record::kFieldCount> fields;
    std::size_t count = 0;

    // The field, or null when the line did not supply it.
    const std::string_view* field(record::FieldIndex index) const {
        return index < count ? &fields[index] : nullptr;
    }
};

// Returns false to stop reading.
using LenientVisitor = std::function<bool(const LenientRecord&)>;

LenientRecord parseLenientLine(std::string_view line);

// False when the stream failed while reading.
bool readLenientRecords(std::istream& in, const LenientVisitor& visit);

// False when the file cannot be opened or read.
bool readLenientRecordsFromFile(const std::string& path, const LenientVisitor& visit);

// As readLenientRecordsFromFile, for only the lines that contain `text`
// ignoring ASCII letter case: every record with a field equal to `text` in
// that sense is among them, and the other lines are skipped unsplit.
bool readLenientRecordsMentioning(const std::string& path, std::string_view text, const LenientVisitor& visit);

// A new record with a malloc'ed copy of every field present (null for the others).
OwnedContactInfo makeContactInfo(const LenientRecord& record);

}  // namespace selvane::sdk
