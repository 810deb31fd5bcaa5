// Rules the back ends share so that a dialog behaves the same in tests and in
// real windows: character counting, list ordering, tab stops, dialog units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "selvane/ui/ui.h"

namespace selvane::ui::rules {

// Number of characters (UTF-8 code points; a stray byte counts as one).
int characterCount(std::string_view text);
// The text cut to at most `characters` characters (0 = no limit).
std::string truncateToCharacters(std::string_view text, int characters);

// Case-insensitive (ASCII) three-way comparison, as sorted lists order texts.
int compareNoCase(std::string_view a, std::string_view b);
// Where a sorted list puts a new text: after every entry that is not greater.
template <typename Range, typename Key>
int sortedInsertPosition(const Range& entries, std::string_view text, Key key) {
    int index = 0;
    for (const auto& entry : entries) {
        if (compareNoCase(key(entry), text) > 0) break;
        ++index;
    }
    return index;
}

// Tab stops are accepted only when strictly increasing and not negative.
bool tabStopsAcceptable(const std::vector<int>& dialogUnits);

// The text with "&" access-key markers removed ("&&" stays a single "&").
std::string withoutAccessKeys(std::string_view text);

// Whether an answer is one of the box's buttons.
bool answerFitsButtons(int answer, Buttons buttons);

std::string answerName(int answer);
std::string buttonsName(Buttons buttons);
std::string iconName(Icon icon);

}  // namespace selvane::ui::rules
