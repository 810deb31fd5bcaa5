#include "selvane/record/record_line.h"

#include <array>

namespace selvane::record {
namespace {

class SeparatorSet {
public:
    explicit SeparatorSet(std::string_view separators) {
        for (char c : separators) table_[static_cast<unsigned char>(c)] = true;
    }
    bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> table_{};
};

// Calls emit(field) for every field; stops early when emit returns false.
template <class Emit>
void forEachToken(std::string_view line, std::string_view separators, Emit&& emit) {
    const SeparatorSet set(separators);
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && set.contains(line[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !set.contains(line[i])) ++i;
        if (!emit(line.substr(start, i - start))) break;
    }
}

template <class Text>
std::string joinWithCommas(std::span<const Text> fields) {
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
    forEachToken(line, separators, [&](std::string_view token) {
        tokens.push_back(token);
        return true;
    });
    return tokens;
}

std::size_t splitLeadingAt(std::string_view line, std::string_view separators,
                           std::span<std::string_view> out) {
    std::size_t count = 0;
    if (out.empty()) return 0;
    forEachToken(line, separators, [&](std::string_view token) {
        out[count++] = token;
        return count < out.size();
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
    form += '\n';
    form += recordLine;
    return form;
}

std::string formatBlankConvertedLine(std::span<const std::string_view> tokens) {
    std::string line;
    for (std::size_t i = 0; i < tokens.size() && i < kFieldCount; ++i) {
        line += tokens[i];
        if (i + 1 < kFieldCount) line += ',';
    }
    return line;
}

}  // namespace selvane::record
