/*
 * Paints list items whose text holds tab characters: the style draws the background, selection,
 * check box and focus, and the text is split at the tabs. Each column starts at the first tab stop
 * past the end of the text drawn so far. Stops are kept in dialog units and turned into pixels by
 * stopPixels(), which extends the list past its end. expandedWidth() repeats the same layout
 * without drawing, so sizeHint() can widen a row to fit its expanded text.
 */
#include "qt/tabbed_check_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace selvane::ui::qt {
namespace {

// Spacing in dialog units between stops when no stops have been set.
constexpr int kDefaultStopUnits = 32;

}  // namespace

TabbedCheckDelegate::TabbedCheckDelegate(QObject* parent, int averageCharWidth)
    : QStyledItemDelegate(parent), averageCharWidth_(averageCharWidth) {}

// With stops {20, 50}, index 2 gives last 50 and gap 30, so units = 50 + 30 * (2 - 2 + 1) = 80.
// With no stops, the indexes give 32, 64, 96 and so on. With one stop {40}, they give 40, 80 and
// so on.
int TabbedCheckDelegate::stopPixels(int tabIndex) const {
    int units;
    if (tabIndex < static_cast<int>(stops_.size())) {
        units = stops_[static_cast<std::size_t>(tabIndex)];
    } else {
        // Past the last stop the distance between the last two repeats.
        int last = stops_.empty() ? 0 : stops_.back();
        int gap = stops_.size() >= 2 ? stops_.back() - stops_[stops_.size() - 2]
                                     : (stops_.empty() ? kDefaultStopUnits : stops_.back());
        // A last pair that is equal or descending would give stops that never grow. The searches
        // for a stop past x in paint() and expandedWidth() depend on the stops growing, so the
        // default spacing is used instead.
        if (gap <= 0) gap = kDefaultStopUnits;
        units = last + gap * (tabIndex - static_cast<int>(stops_.size()) + 1);
    }
    // A horizontal dialog unit is a quarter of the average character width. The division
    // truncates: 20 units at an average width of 7 give 35 pixels.
    return units * averageCharWidth_ / 4;
}

void TabbedCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    const QString text = base.text;
    // The text is taken out of the copied option so the style draws everything except the text,
    // which is then drawn column by column below.
    base.text.clear();
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option names no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection, check box and focus, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &base, widget);
    painter->save();
    painter->setFont(base.font);
    // The pen follows the selection state so the text stays readable on the highlight colour.
    painter->setPen(base.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
    const QStringList columns = text.split(QLatin1Char('\t'));
    QFontMetrics metrics(base.font);
    int x = 0;      // where the text drawn so far ends, from the text's left edge
    int stop = 0;   // the next tab stop to consider
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            // A tab moves to the first stop past the text so far, as tabbed text output does.
            while (stopPixels(stop) <= x) ++stop;
            x = stopPixels(stop);
        }
        int left = textRect.left() + x;
        QRect cell(left, textRect.top(), textRect.right() - left, textRect.height());
        // A column that would start at or beyond the right edge ends the loop, so the columns
        // after it are not drawn. A column that only partly fits is cut by its cell.
        if (cell.width() <= 0) break;
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns[i]);
        // x moves by the column's own text advance, not by the cell width, so the next tab is
        // measured from where the text really ends.
        x += metrics.horizontalAdvance(columns[i]);
    }
    painter->restore();
}

// Follows the same stop search as paint() but is not limited to the text rectangle. It returns the
// right edge of the last column, measured from the start of the text. For example, "m\tx" with "m"
// narrower than the first stop gives stopPixels(0) plus the width of "x".
int TabbedCheckDelegate::expandedWidth(const QString& text, const QFontMetrics& metrics) const {
    int x = 0;
    int stop = 0;
    const QStringList columns = text.split(QLatin1Char('\t'));
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            while (stopPixels(stop) <= x) ++stop;
            x = stopPixels(stop);
        }
        x += metrics.horizontalAdvance(columns[i]);
    }
    return x;
}

QSize TabbedCheckDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Only text with tabs changes the width. The expanded width, plus two average character widths
    // and 24 pixels, replaces the base hint only when it is larger.
    if (text.contains(QLatin1Char('\t'))) {
        QFontMetrics metrics(option.font);
        size.setWidth(std::max(size.width(), expandedWidth(text, metrics) + 2 * averageCharWidth_ + 24));
    }
    return size;
}

}  // namespace selvane::ui::qt
