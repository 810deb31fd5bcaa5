// The address-book line: five fields joined by commas. Readers cut a line at
// commas, tabs and line feeds; a run of separators counts as one and
// separators at either end give no field, so an empty field cannot be stored.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::record {

inline constexpr std::size_t kFieldCount = 5;
enum FieldIndex : std::size_t { kFirstName = 0, kLastName, kEmail, kComputerId, kLocation };

inline constexpr std::string_view kFieldSeparators = ",\t\n";
inline constexpr std::string_view kBlankSeparators = " \t\n";

// Every non-empty run of characters between separators, in order. The views
// point into `line`.
std::vector<std::string_view> splitAt(std::string_view line, std::string_view separators);

// Fills `out` with at most out.size() leading fields and returns how many were
// found (never more than out.size()); allocation-free, for hot loops that only
// need the first few fields.
std::size_t splitLeadingAt(std::string_view line, std::string_view separators,
                           std::span<std::string_view> out);

// Fields of a record line: cut at commas, tabs and line feeds.
std::vector<std::string_view> splitFields(std::string_view line);
std::size_t splitLeadingFields(std::string_view line, std::span<std::string_view> out);

// Tokens of a blank-separated line: cut at spaces, tabs and line feeds.
std::vector<std::string_view> splitBlankTokens(std::string_view line);

// The fields joined by single commas (no line break).
std::string formatRecordLine(std::span<const std::string_view> fields);
std::string formatRecordLine(std::span<const std::string> fields);

// How a record goes into an address-book file: a line break, then the record
// line. A file written this way begins with an empty line and ends without a
// line break after its last record.
std::string recordWriteForm(std::string_view recordLine);

// The comma form of a blank-separated line: each of the first four tokens
// present is followed by a comma, the fifth ends the line, later tokens are
// dropped (so a line with fewer than five tokens ends in a comma).
std::string formatBlankConvertedLine(std::span<const std::string_view> tokens);

}  // namespace selvane::record
