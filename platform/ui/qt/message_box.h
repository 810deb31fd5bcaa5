#pragma once

#include <QMessageBox>

#include "selvane/ui/ui.h"

namespace selvane::ui::qt {

// A message box with the classic buttons and icon; Escape answers Cancel
// where there is one (No on Yes/No boxes, OK on OK boxes).
QMessageBox* createMessageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                              QWidget* parent);
// The classic answer value for the button the box was closed with.
int answerOf(QMessageBox::StandardButton button);
QMessageBox::StandardButton buttonFor(int answer);

}  // namespace selvane::ui::qt
