// The "Location:" choice of the contact dialog: three fixed places or a
// location of the user's own, typed into an edit that is usable only while
// "Other" is chosen.
#pragma once

#include <string>
#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::mailward {

class LocationChoice {
public:
    enum Item : int { kHome = 0, kOffice, kLaptop, kOther };

    LocationChoice(int listId, int ownLocationId) : listId_(listId), ownLocationId_(ownLocationId) {}

    void Init(ui::Window& window, int ownLocationLimit) const;
    void Choose(ui::Window& window, int item) const;
    // A stored location: one of the fixed places (any letter case, blanks
    // around ignored), else "Other" with the text in the edit.
    void ShowStored(ui::Window& window, std::string_view location) const;
    // Call on the list's selection change.
    void OnSelectionChanged(ui::Window& window) const;
    // "Home", "Office", "Laptop" or the edit's text (empty when nothing is given).
    std::string Chosen(const ui::Window& window) const;
    int ownLocationId() const { return ownLocationId_; }

private:
    int listId_;
    int ownLocationId_;
};

}  // namespace selvane::mailward
