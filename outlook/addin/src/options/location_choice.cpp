/*
 * Drives a list of fixed places plus an edit for a place of the user's own. Init fills the list,
 * ShowStored or Choose selects an item and enables the edit only for Other, and Chosen turns the
 * selection back into text.
 */
#include "options/location_choice.h"

#include <array>

#include "common/text.h"

namespace selvane::mailward {

namespace {

// Kept in the order of the Item enum, so an Item value indexes its text here.
constexpr std::array<std::string_view, 4> kItems{"Home", "Office", "Laptop", "Other"};

}  // namespace

void LocationChoice::Init(ui::Window& window, int ownLocationLimit) const {
    // Clearing first keeps a repeated Init from adding the four items twice.
    window.clearItems(listId_);
    for (std::string_view item : kItems) window.addItem(listId_, item);
    window.setLimit(ownLocationId_, ownLocationLimit);
}

void LocationChoice::Choose(ui::Window& window, int item) const {
    window.setCurrentIndex(listId_, item);
    window.setEnabled(ownLocationId_, item == kOther);
}

void LocationChoice::ShowStored(ui::Window& window, std::string_view location) const {
    const std::string key = UpperAscii(Trimmed(location));
    if (key == "HOME") {
        Choose(window, kHome);
    } else if (key == "OFFICE") {
        Choose(window, kOffice);
    } else if (key == "LAPTOP") {
        Choose(window, kLaptop);
    } else {
        // For example " Cabin " selects Other and puts the text in the edit untrimmed; Chosen
        // trims it later.
        Choose(window, kOther);
        window.setText(ownLocationId_, location);
    }
}

void LocationChoice::OnSelectionChanged(ui::Window& window) const {
    const bool other = window.currentIndex(listId_) == kOther;
    window.setEnabled(ownLocationId_, other);
    if (other) window.setFocus(ownLocationId_);
}

std::string LocationChoice::Chosen(const ui::Window& window) const {
    const int item = window.currentIndex(listId_);
    // Other, or a negative index when nothing is selected, falls through to the edit's text.
    if (item >= kHome && item < kOther) return std::string(kItems[static_cast<std::size_t>(item)]);
    return Trimmed(window.text(ownLocationId_));
}

}  // namespace selvane::mailward
