// Dialog units to pixels, as the classic dialogs measure them: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

#include "selvane/ui/ui.h"

namespace selvane::ui::qt {

struct DialogUnits {
    int averageWidth = 6;
    int height = 13;

    static DialogUnits forFont(const QFont& font);
    int x(int units) const { return units * averageWidth / 4; }
    int y(int units) const { return units * height / 8; }
    QRect toPixels(const Rect& rect) const { return QRect(x(rect.x), y(rect.y), x(rect.width), y(rect.height)); }
};

}  // namespace selvane::ui::qt
