/*
 * Holds the fixed list of sixteen day choices in display order. FillDaysList adds their texts to a
 * list control in that order, so a control index is an index into kItems. DaysIndexOf and
 * DaysTextOf convert between a stored day count and that index.
 */
#include "options/days_list.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace selvane::mailward {

namespace {

constexpr std::array<DaysItem, 16> kItems{{
    {"1 Day", 1},     {"2 Days", 2},    {"3 Days", 3},     {"4 Days", 4},
    {"5 Days", 5},    {"6 Days", 6},    {"7 Days", 7},     {"10 Days", 10},
    {"15 Days", 15},  {"30 Days", 30},  {"60 Days", 60},   {"90 Days", 90},
    {"120 Days", 120}, {"180 Days", 180}, {"365 Days", 365}, {"Perpetual", -1},
}};

}  // namespace

std::span<const DaysItem> DaysItems() { return kItems; }

int DaysIndexOf(std::string_view daysText) {
    const std::string text(daysText);
    char* end = nullptr;
    errno = 0;
    // strtol reads only the leading number. Example: "30 Days" gives 30, which is index 9, and
    // "-1" gives index 15. "8" and "abc" give -1.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return -1;
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        if (kItems[i].days == value) return static_cast<int>(i);
    }
    return -1;
}

std::string DaysTextOf(int index) {
    // An index outside 0-15 gives an empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= kItems.size()) return {};
    return std::to_string(kItems[static_cast<std::size_t>(index)].days);
}

// "Perpetual" is the last item, index 15.
int PerpetualIndex() { return static_cast<int>(kItems.size()) - 1; }

void FillDaysList(ui::Window& window, int controlId) {
    window.clearItems(controlId);
    for (const DaysItem& item : kItems) window.addItem(controlId, item.text);
}

}  // namespace selvane::mailward
