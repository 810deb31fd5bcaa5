/*
 * Each CTabbedCheckListBox method forwards to the matching call on window_ and passes id_, so
 * every call acts on one list control. Tab stops are given in dialog units, and items are
 * addressed by index.
 */
#include "selvane/mailward/recipients.h"

namespace selvane::mailsend {

bool CTabbedCheckListBox::SetTabStops(const std::vector<int>& dialogUnits) {
    return window_.setTabStops(id_, dialogUnits);
}

void CTabbedCheckListBox::ResetContent() { window_.clearItems(id_); }

int CTabbedCheckListBox::AddString(const std::string& text) { return window_.addItem(id_, text); }

int CTabbedCheckListBox::GetCount() const { return window_.itemCount(id_); }

bool CTabbedCheckListBox::GetCheck(int index) const { return window_.isItemChecked(id_, index); }

void CTabbedCheckListBox::SetCheck(int index, bool checked) { window_.setItemChecked(id_, index, checked); }

std::string CTabbedCheckListBox::GetText(int index) const { return window_.itemText(id_, index); }

}  // namespace selvane::mailsend
