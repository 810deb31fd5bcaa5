// Reads arbitrary bytes as an address book, line by line, with the strict
// reader, and checks what it accepts: every field within its limit, and a
// valid five-field record written back reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "selvane/addressbook/strict_reader.h"
#include "selvane/record/line_reader.h"

using namespace selvane::addressbook;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkLine(std::string_view line) {
    const StrictLine read = readStrictLine(line);
    check(read.fieldCount <= selvane::record::kFieldCount + 1);
    for (std::size_t i = 0; i < selvane::record::kFieldCount; ++i) {
        const auto index = static_cast<FieldIndex>(i);
        check(characterCount(read.record.field(index)) <= kFieldLimits[i]);
        check(read.record.field(index).find_first_of(",\t\n") == std::string_view::npos);
    }
    if (!read.valid || !read.hasFiveFields()) return;
    check(isHexDigits(read.record.computerId.view()));
    const StrictLine again = readStrictLine(recordLine(read.record));
    check(again.valid && again.hasFiveFields() && again.record == read.record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    selvane::record::forEachLine(in, checkLine);
    return 0;
}
