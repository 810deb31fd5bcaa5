/*
 * Turns address-book lines into records of up to five leading fields and passes them one at a time
 * to a visitor. The lines can come from a stream, from a file, or only from the file lines that
 * contain a given text. Each reader stops early when the visitor returns false. The file forms
 * first refuse folders and paths that cannot be opened. A record's fields are string views into
 * the line it was parsed from, so they stay valid only while that line does; makeContactInfo gives
 * each field that is present its own C string.
 */
#include "lenient_reader.h"

#include <filesystem>
#include <fstream>

#include "selvane/record/line_reader.h"

namespace selvane::sdk {

LenientRecord parseLenientLine(std::string_view line) {
    LenientRecord record;
    // splitLeadingFields fills at most kFieldCount views, and its return becomes count, which
    // field() uses to tell a supplied field from an absent one.
    record.count = record::splitLeadingFields(line, record.fields);
    return record;
}

bool readLenientRecords(std::istream& in, const LenientVisitor& visit) {
    // The visitor's answer is passed back, so forEachLine stops as soon as a visitor returns
    // false.
    return record::forEachLine(in, [&](std::string_view line) { return visit(parseLenientLine(line)); });
}

namespace {

// False when the file cannot be opened, else what `read` says.
template <class Read>
bool readFile(const std::string& path, Read&& read) {
    // The error_code overload keeps is_directory from throwing when the path cannot be inspected;
    // it reports false, and opening is then tried.
    std::error_code error;
    // A folder opens as a stream on this platform but cannot be read as a file.
    if (std::filesystem::is_directory(path, error)) return false;
    // Binary mode hands the bytes over unchanged, carriage returns included.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    return read(in);
}

}  // namespace

bool readLenientRecordsFromFile(const std::string& path, const LenientVisitor& visit) {
    return readFile(path, [&](std::istream& in) { return readLenientRecords(in, visit); });
}

bool readLenientRecordsMentioning(const std::string& path, std::string_view text, const LenientVisitor& visit) {
    return readFile(path, [&](std::istream& in) {
        return record::forEachLineContainingIgnoringCase(
            in, text, [&](std::string_view line) { return visit(parseLenientLine(line)); });
    });
}

OwnedContactInfo makeContactInfo(const LenientRecord& record) {
    // The contact starts value-initialised, so fields the line did not supply stay null; only the
    // first count slots are filled.
    OwnedContactInfo contact(new AddressBook::ContactInfo{});
    // The slot order must match the field order in a line: first name, last name, e-mail, Computer
    // ID, location.
    char** slots[record::kFieldCount] = {&contact->firstName, &contact->lastName, &contact->email,
                                         &contact->computerId, &contact->location};
    for (std::size_t i = 0; i < record.count; ++i) *slots[i] = copyToCString(record.fields[i]);
    return contact;
}

}  // namespace selvane::sdk
