/*
 * Saves pictures of widgets as numbered PNG files in a folder given by the caller or read from the
 * environment, and does nothing when that folder is empty. take() lets pending events run, grabs
 * the widget, puts the grab under a drawn caption bar with framed(), and builds the file name from
 * a running counter, the cleaned window title and an optional label.
 */
#include "qt/snapshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace selvane::ui::qt {
namespace {

// Any character that is not a letter, digit or hyphen becomes an underscore, and the result is cut
// to 60 characters. For example, "Selvane - Control Gallery" becomes "Selvane_-_Control_Gallery".
QString fileSafe(const QString& text) {
    QString safe;
    for (QChar c : text) safe += (c.isLetterOrNumber() || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return safe.left(60);
}

// Without a window manager a grab has no title bar; draw a plain one so the
// caption is part of the picture.
QPixmap framed(const QPixmap& content, const QString& caption, const QFont& font) {
    QFontMetrics metrics(font);
    // The bar is one line of text plus 8 pixels high. The picture adds a 1-pixel border on the
    // left, right and bottom of the content.
    int bar = metrics.height() + 8;
    QPixmap picture(content.width() + 2, content.height() + bar + 1);
    picture.fill(QColor(0x33, 0x4d, 0x80));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption is inset 8 pixels on each side and elided at the right when it is wider than
    // that space.
    painter.drawText(QRect(8, 0, picture.width() - 16, bar), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption, Qt::ElideRight, picture.width() - 16));
    painter.drawPixmap(1, bar, content);
    return picture;
}

}  // namespace

Snapshots::Snapshots() : Snapshots(qEnvironmentVariable("SELVANE_UI_SNAPSHOT_DIR")) {}

Snapshots::Snapshots(QString folder) : folder_(std::move(folder)) {
    // The result of mkpath is not checked, so a folder that cannot be made shows up only as an
    // empty path returned by take().
    if (enabled()) QDir().mkpath(folder_);
}

QString Snapshots::take(QWidget* widget, const QString& label) {
    if (!enabled() || !widget) return {};
    // Lets queued layout and paint work run first, so the grab shows the widget's latest state.
    QApplication::processEvents();
    QPixmap picture = framed(widget->grab(), widget->windowTitle(), widget->font());
    // The counter goes up before it is used, so the first picture is "001". It is zero-padded to
    // three digits and goes up even when saving later fails.
    QString name = QStringLiteral("%1-%2").arg(++counter_, 3, 10, QLatin1Char('0')).arg(fileSafe(widget->windowTitle()));
    if (!label.isEmpty()) name += QLatin1Char('-') + fileSafe(label);
    QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}

}  // namespace selvane::ui::qt
