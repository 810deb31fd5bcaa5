// The "Days Valid For:" list of both options dialogs: its items and the day
// counts they stand for.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::mailward {

struct DaysItem {
    std::string_view text;
    int days;  // -1: no limit
};

std::span<const DaysItem> DaysItems();

// The item for a stored days text; -1 when the value is not one of the list's.
int DaysIndexOf(std::string_view daysText);
// The stored text for an item ("-1" for "Perpetual").
std::string DaysTextOf(int index);
int PerpetualIndex();

void FillDaysList(ui::Window& window, int controlId);

}  // namespace selvane::mailward
