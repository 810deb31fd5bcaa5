/*
 * Turns an address book whose lines are split by blanks into the comma-separated form, rewriting
 * the file in place. The first line the reader reports decides whether to convert. Then the stream
 * is rewound and every line is converted. It returns -2 when the file cannot be opened, -1 when
 * the file does not look blank-separated or a step fails, and 1 when the rewritten file is stored.
 */
#include "selvane/addressbook/blank_conversion.h"

#include <fstream>
#include <optional>

#include "selvane/addressbook/book_file.h"
#include "selvane/addressbook/contact_record.h"
#include "selvane/record/line_reader.h"

namespace selvane::addressbook {
namespace {

std::optional<std::string> firstRecordLine(std::ifstream& in) {
    std::optional<std::string> first;
    record::forEachLine(in, [&](std::string_view line) {
        first = std::string(line);
        // Returning false asks the reader to stop, so only the first line is kept.
        return false;
    });
    return first;
}

bool looksBlankSeparated(std::string_view firstRecord) {
    // Any comma means the line is already comma-separated, so the book is left as it is.
    if (firstRecord.find(',') != std::string_view::npos) return false;
    const auto tokens = record::splitBlankTokens(firstRecord);
    return tokens.size() == record::kFieldCount &&
           tokens[record::kComputerId].size() <= kFieldLimits[record::kComputerId] &&
           isHexDigits(tokens[record::kComputerId]);
}

}  // namespace

int ConvertBlankSeparatedBook(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -2;
    const auto first = firstRecordLine(in);
    if (!first || !looksBlankSeparated(*first)) return -1;

    // The first pass may have reached end of file, which stops further reads; clearing the flags
    // before the rewind lets the second pass read again.
    in.clear();
    in.seekg(0);
    std::string converted;
    const bool readAll = record::forEachLine(in, [&](std::string_view line) {
        const auto tokens = record::splitBlankTokens(line);
        converted += record::recordWriteForm(record::formatBlankConvertedLine(tokens));
    });
    if (!readAll) return -1;
    in.close();
    return replaceBookFile(path, converted) == BookWrite::Done ? 1 : -1;
}

}  // namespace selvane::addressbook
