// Draws a check list item's text with its tab characters expanded to the
// list's tab stops (the check box itself is drawn by the style).
#pragma once

#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <vector>

namespace selvane::ui::qt {

class TabbedCheckDelegate : public QStyledItemDelegate {
public:
    explicit TabbedCheckDelegate(QObject* parent, int averageCharWidth);
    // Stops in dialog units; empty means the default stop every 32 units.
    void setTabStops(const std::vector<int>& dialogUnits) { stops_ = dialogUnits; }
    // Pixel offset of the tab stop with this index (stops repeat past the last).
    int stopPixels(int stopIndex) const;
    // Width of a text with its tabs expanded.
    int expandedWidth(const QString& text, const QFontMetrics& metrics) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int averageCharWidth_;
    std::vector<int> stops_;
};

}  // namespace selvane::ui::qt
