/*
 * Splits lines into tokens with a 256-entry lookup table per separator set and joins fields back
 * with commas. Every split goes through forEachToken, which skips each run of separators and hands
 * over only non-empty views into the input; splitAt collects them all, while splitLeadingAt stops
 * once its span is full.
 */
#include "selvane/record/record_line.h"

#include <array>

namespace selvane::record {
namespace {

class SeparatorSet {
public:
    // Marks each separator byte; a byte listed twice is simply marked again.
    constexpr explicit SeparatorSet(std::string_view separators) {
        for (char c : separators) table_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> table_{};
};

constexpr SeparatorSet kFieldSet(kFieldSeparators);
constexpr SeparatorSet kBlankSet(kBlankSeparators);

// The two sets the format uses are built once; any other set per call.
template <class Use>
auto withSeparatorSet(std::string_view separators, Use&& use) {
    // Compares contents, not pointers, so any caller passing the same characters gets the prebuilt
    // table.
    if (separators == kFieldSeparators) return use(kFieldSet);
    if (separators == kBlankSeparators) return use(kBlankSet);
    const SeparatorSet set(separators);
    return use(set);
}

// Calls emit(field) for every field; stops early when emit returns false.
template <class Emit>
void forEachToken(std::string_view line, const SeparatorSet& set, Emit&& emit) {
    const char* cursor = line.data();
    const char* const end = cursor + line.size();
    while (cursor != end) {
        while (cursor != end && set.contains(*cursor)) ++cursor;
        // Trailing separators end the loop here, so no empty token is emitted.
        if (cursor == end) break;
        const char* const start = cursor;
        while (cursor != end && !set.contains(*cursor)) ++cursor;
        if (!emit(std::string_view(start, static_cast<std::size_t>(cursor - start)))) break;
    }
}

template <class Text>
std::string joinWithCommas(std::span<const Text> fields) {
    // Reserves exactly the joined size, one comma between each pair plus every field: "ab", "cd",
    // "ef" need 2 + 6 = 8 bytes.
    std::size_t size = fields.empty() ? 0 : fields.size() - 1;
    for (const auto& f : fields) size += f.size();
    std::string line;
    line.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) line += ',';
        line += fields[i];
    }
    return line;
}

}  // namespace

std::vector<std::string_view> splitAt(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> tokens;
    withSeparatorSet(separators, [&](const SeparatorSet& set) {
        forEachToken(line, set, [&](std::string_view token) {
            tokens.push_back(token);
            return true;
        });
    });
    return tokens;
}

std::size_t splitLeadingAt(std::string_view line, std::string_view separators,
                           std::span<std::string_view> out) {
    std::size_t count = 0;
    // Without this return the first token would be written into an empty span.
    if (out.empty()) return 0;
    withSeparatorSet(separators, [&](const SeparatorSet& set) {
        forEachToken(line, set, [&](std::string_view token) {
            out[count++] = token;
            // Stops the scan as soon as the last slot is filled; with two slots and "a,b,c" the
            // result is 2 and "c" is never reached.
            return count < out.size();
        });
    });
    return count;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    return splitAt(line, kFieldSeparators);
}

std::size_t splitLeadingFields(std::string_view line, std::span<std::string_view> out) {
    return splitLeadingAt(line, kFieldSeparators, out);
}

std::vector<std::string_view> splitBlankTokens(std::string_view line) {
    return splitAt(line, kBlankSeparators);
}

std::string formatRecordLine(std::span<const std::string_view> fields) {
    return joinWithCommas(fields);
}

std::string formatRecordLine(std::span<const std::string> fields) {
    return joinWithCommas(fields);
}

std::string recordWriteForm(std::string_view recordLine) {
    std::string form;
    form.reserve(recordLine.size() + 1);
    // The leading line feed puts each appended record on its own line.
    form += '\n';
    form += recordLine;
    return form;
}

std::string formatBlankConvertedLine(std::span<const std::string_view> tokens) {
    std::string line;
    // Tokens "a", "b", "c" give "a,b,c,"; seven tokens give "a,b,c,d,e", with no comma after the
    // fifth.
    for (std::size_t i = 0; i < tokens.size() && i < kFieldCount; ++i) {
        line += tokens[i];
        if (i + 1 < kFieldCount) line += ',';
    }
    return line;
}

}  // namespace selvane::record
