// Pictures of windows for people to look at: with SELVANE_UI_SNAPSHOT_DIR set,
// each shown dialog and box is saved as a numbered PNG.
#pragma once

#include <QString>

class QWidget;

namespace selvane::ui::qt {

class Snapshots {
public:
    // Reads SELVANE_UI_SNAPSHOT_DIR; without it take() does nothing.
    Snapshots();
    explicit Snapshots(QString folder);
    bool enabled() const { return !folder_.isEmpty(); }
    // Saves the widget as "<number>-<caption>[-<label>].png"; returns the path ("" when off or failed).
    QString take(QWidget* widget, const QString& label = {});

private:
    QString folder_;
    int counter_ = 0;
};

}  // namespace selvane::ui::qt
