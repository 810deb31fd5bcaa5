/*
 * Implements the shared text rules: counting and cutting UTF-8 text by characters, ASCII
 * case-insensitive ordering, tab-stop checks, removal of access-key markers, and the names used
 * when reporting message-box answers, button sets and icons. Counting and cutting both step
 * through the text with characterLength, so a character limit and a character count agree on where
 * each character ends.
 */
#include "src/text_rules.h"

#include <cctype>

namespace selvane::ui::rules {
namespace {

// A continuation byte has the bit pattern 10xxxxxx. Any other byte begins a new character.
bool isContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Length in bytes of the character starting at `position`.
std::size_t characterLength(std::string_view text, std::size_t position) {
    // Starts at one so that every byte moves the walk forward, a stray continuation byte included.
    // At most three continuation bytes are taken, which caps a character at four bytes; a lead
    // byte followed by one continuation byte gives 2.
    std::size_t length = 1;
    while (position + length < text.size() &&
           isContinuationByte(static_cast<unsigned char>(text[position + length])) && length < 4)
        ++length;
    return length;
}

}  // namespace

int characterCount(std::string_view text) {
    int count = 0;
    for (std::size_t position = 0; position < text.size(); position += characterLength(text, position))
        ++count;
    return count;
}

std::string truncateToCharacters(std::string_view text, int characters) {
    // Zero or a negative count means no limit, so the whole text comes back unchanged.
    if (characters <= 0) return std::string(text);
    std::size_t position = 0;
    // Stops at the end of the text, so a limit larger than the text returns all of it. The cut
    // always falls on a character boundary.
    for (int count = 0; count < characters && position < text.size(); ++count)
        position += characterLength(text, position);
    return std::string(text.substr(0, position));
}

int compareNoCase(std::string_view a, std::string_view b) {
    // Compares only the common prefix first. If that matches, the shorter text orders first, so
    // "app" sorts before "Apple".
    std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        int left = std::tolower(static_cast<unsigned char>(a[i]));
        int right = std::tolower(static_cast<unsigned char>(b[i]));
        // Bytes of multi-byte characters are compared by their unsigned value after std::tolower.
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool tabStopsAcceptable(const std::vector<int>& dialogUnits) {
    // Starting from -1 rejects a negative first stop but allows 0. Each later stop must exceed the
    // one before, so {10, 10} and {20, 10} fail and an empty list passes.
    int previous = -1;
    for (int stop : dialogUnits) {
        if (stop <= previous) return false;
        previous = stop;
    }
    return true;
}

std::string withoutAccessKeys(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single '&' is dropped and the character after it is kept, so "&Close" becomes "Close".
        // "&&" yields one '&', and a trailing '&' is dropped.
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                plain += '&';
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

bool answerFitsButtons(int answer, Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return answer == kAnswerOk;
        case Buttons::OkCancel: return answer == kAnswerOk || answer == kAnswerCancel;
        case Buttons::YesNo: return answer == kAnswerYes || answer == kAnswerNo;
        case Buttons::YesNoCancel:
            return answer == kAnswerYes || answer == kAnswerNo || answer == kAnswerCancel;
    }
    // Reached only for a value outside the enumerators listed in the switch.
    return false;
}

std::string answerName(int answer) {
    switch (answer) {
        case kAnswerOk: return "Ok";
        case kAnswerCancel: return "Cancel";
        case kAnswerYes: return "Yes";
        case kAnswerNo: return "No";
    }
    // Any other answer is reported by its number.
    return std::to_string(answer);
}

std::string buttonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return "Ok";
        case Buttons::OkCancel: return "OkCancel";
        case Buttons::YesNo: return "YesNo";
        case Buttons::YesNoCancel: return "YesNoCancel";
    }
    return "?";
}

std::string iconName(Icon icon) {
    switch (icon) {
        case Icon::None: return "None";
        case Icon::Error: return "Error";
        case Icon::Warning: return "Warning";
        case Icon::Information: return "Information";
        case Icon::Question: return "Question";
        case Icon::Stop: return "Stop";
    }
    return "?";
}

}  // namespace selvane::ui::rules
