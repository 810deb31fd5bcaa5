/*
 * Turns a bar-separated file filter string into FileFilter entries, each a description plus its
 * patterns split on semicolons with surrounding spaces trimmed.
 */
#include <string>

#include "selvane/ui/ui.h"

namespace selvane::ui {
namespace {

std::vector<std::string> splitPatterns(std::string_view text) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // Using <= visits the last piece after the final semicolon; empty pieces are skipped, so " *.a
    // ; *.b;" gives {"*.a", "*.b"} and an empty text gives no patterns.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!piece.empty()) patterns.emplace_back(piece);
        start = end + 1;
    }
    return patterns;
}

}  // namespace

// "desc|pattern;pattern|desc|pattern||": fields alternate between description
// and patterns; an empty description ends the list (the closing "||"). A
// trailing description without patterns is dropped.
std::vector<FileFilter> parseFilterString(std::string_view filter) {
    std::vector<FileFilter> filters;
    std::size_t position = 0;
    while (position < filter.size()) {
        std::size_t bar = filter.find('|', position);
        if (bar == std::string_view::npos) break;
        std::string_view description = filter.substr(position, bar - position);
        if (description.empty()) break;
        // With no closing bar, the patterns run to the end of the string and the loop stops after
        // this entry, so "Text|*.txt" still yields one filter.
        std::size_t next = filter.find('|', bar + 1);
        std::string_view patterns =
            filter.substr(bar + 1, (next == std::string_view::npos ? filter.size() : next) - bar - 1);
        filters.push_back(FileFilter{std::string(description), splitPatterns(patterns)});
        if (next == std::string_view::npos) break;
        // For "A|*.a|B|*.b||", position lands on the last bar after B's patterns; the description
        // there is empty, so parsing ends with two filters.
        position = next + 1;
    }
    return filters;
}

}  // namespace selvane::ui
