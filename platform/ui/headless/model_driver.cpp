/*
 * Forwards each scripted user action to the matching user call on the model window. Only choosing
 * by item text does a lookup and a check of its own, so a misnamed item fails with the dialog's
 * caption in the message.
 */
#include "headless/headless_window.h"

namespace selvane::ui {

void ModelDriver::type(int id, std::string_view text) {
    window_.userType(id, text);
}

void ModelDriver::click(int id) {
    window_.userClick(id);
}

void ModelDriver::choose(int id, int index) {
    window_.userChoose(id, index);
}

void ModelDriver::choose(int id, std::string_view itemText) {
    // A control that exists but lacks the named item fails here; for a missing control the lookup
    // is skipped and -1 goes to userChoose.
    if (window_.hasControl(id) && window_.findItem(id, itemText) < 0)
        throw UnexpectedUi("choose: no item \"" + std::string(itemText) + "\" in control " + std::to_string(id) +
                           " of dialog \"" + window_.caption() + "\"");
    window_.userChoose(id, window_.hasControl(id) ? window_.findItem(id, itemText) : -1);
}

void ModelDriver::selectRows(int id, const std::vector<int>& rows) {
    window_.userSelect(id, rows);
}

void ModelDriver::doubleClick(int id, int row) {
    window_.userDoubleClick(id, row);
}

void ModelDriver::clickHeader(int id, int column) {
    window_.userClickHeader(id, column);
}

void ModelDriver::toggleItem(int id, int index) {
    window_.userToggleItem(id, index);
}

void ModelDriver::pressEscape() {
    window_.userClose(CloseReason::Escape);
}

void ModelDriver::pressCloseBox() {
    window_.userClose(CloseReason::CloseBox);
}

void ModelDriver::pressF1() {
    window_.userHelp();
}

void ModelDriver::chooseSystemMenu(int itemId) {
    window_.userSystemMenu(itemId);
}

}  // namespace selvane::ui
