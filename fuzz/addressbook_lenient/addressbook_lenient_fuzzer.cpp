// The SDK's lenient address-book reader, the line readers and the field
// splitter over arbitrary bytes: every line must give at most five non-empty
// fields free of separators, the records built from them must copy those
// fields exactly, and the needle-driven reader must agree with a full read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "c_allocation.h"
#include "lenient_reader.h"
#include "selvane/record/ascii_case.h"
#include "selvane/record/line_reader.h"
#include "selvane/record/record_line.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool isCleanField(std::string_view field) {
    return !field.empty() && field.find_first_of(selvane::record::kFieldSeparators) == std::string_view::npos;
}

bool sameText(const char* copy, std::string_view field) {
    // A NUL inside the field ends the C string early; the prefix must match.
    const std::size_t length = std::strlen(copy);
    return length <= field.size() && std::string_view(copy, length) == field.substr(0, length) &&
           (length == field.size() || field[length] == '\0');
}

void checkRecord(const selvane::sdk::LenientRecord& record, std::string_view line) {
    using namespace selvane;
    const auto all = record::splitFields(line);
    require(record.count == std::min<std::size_t>(all.size(), record::kFieldCount));
    for (std::size_t i = 0; i < record.count; ++i) {
        require(isCleanField(record.fields[i]));
        require(record.fields[i] == all[i]);
    }
    const auto contact = sdk::makeContactInfo(record);
    char* const slots[] = {contact->firstName, contact->lastName, contact->email, contact->computerId,
                           contact->location};
    for (std::size_t i = 0; i < record::kFieldCount; ++i) {
        if (i < record.count) {
            require(slots[i] != nullptr && sameText(slots[i], record.fields[i]));
        } else {
            require(slots[i] == nullptr);
        }
    }
}

bool containsIgnoringCase(std::string_view line, std::string_view needle) {
    for (std::size_t i = 0; i + needle.size() <= line.size(); ++i) {
        if (selvane::record::equalIgnoringAsciiCase(line.substr(i, needle.size()), needle)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace selvane;
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::istringstream lines(input);
    record::forEachLine(lines, [](std::string_view line) {
        require(!line.empty() && line.find('\n') == std::string_view::npos);
        checkRecord(sdk::parseLenientLine(line), line);
    });

    std::istringstream book(input);
    std::size_t records = 0;
    sdk::readLenientRecords(book, [&](const sdk::LenientRecord& record) {
        require(record.count <= record::kFieldCount);
        ++records;
        return true;
    });
    require(records <= input.size());

    // The needle-driven reader must give exactly the lines a full read keeps.
    const std::string_view needle = std::string_view(input).substr(0, std::min<std::size_t>(size, data[0] % 8));
    std::vector<std::string> expected, found;
    std::istringstream all(input);
    record::forEachLine(all, [&](std::string_view line) {
        if (containsIgnoringCase(line, needle)) expected.emplace_back(line);
    });
    std::istringstream some(input);
    record::forEachLineContainingIgnoringCase(some, needle, [&](std::string_view line) {
        found.emplace_back(line);
        return true;
    });
    require(found == expected);

    for (auto field : record::splitFields(input)) require(isCleanField(field));
    for (auto token : record::splitBlankTokens(input)) {
        require(!token.empty() && token.find_first_of(record::kBlankSeparators) == std::string_view::npos);
    }
    return 0;
}
