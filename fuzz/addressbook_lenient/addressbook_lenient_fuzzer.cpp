// The SDK's lenient address-book reader and the field splitter over arbitrary
// bytes: every line must give at most five non-empty fields free of
// separators, and the records built from them must copy those fields exactly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "c_allocation.h"
#include "lenient_reader.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace selvane;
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

    for (auto field : record::splitFields(input)) require(isCleanField(field));
    for (auto token : record::splitBlankTokens(input)) {
        require(!token.empty() && token.find_first_of(record::kBlankSeparators) == std::string_view::npos);
    }
    return 0;
}
