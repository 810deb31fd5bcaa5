#include "qt/dialog_units.h"

#include <QFontMetrics>

namespace selvane::ui::qt {

DialogUnits DialogUnits::forFont(const QFont& font) {
    QFontMetrics metrics(font);
    // The average width is taken over the alphabet, rounded, as the classic
    // dialog base unit is.
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    DialogUnits units;
    units.averageWidth = width > 0 ? width : 6;
    units.height = metrics.height() > 0 ? metrics.height() : 13;
    return units;
}

}  // namespace selvane::ui::qt
