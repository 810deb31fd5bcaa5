/*
 * Implements the Ui services on Qt Widgets. runModal builds a QtWindow for the dialog, starts it
 * and spins its modal loop, and detaches it on every exit. messageBox and openFiles wrap Qt's
 * message box and file dialog, translating classic answers and filter strings. browseFolder trims
 * trailing slashes, and the cursor methods use Qt's override-cursor stack. Every dialog gets its
 * parent from parentFor.
 */
#include "qt/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

#include "qt/message_box.h"
#include "qt/qt_window.h"

namespace selvane::ui::qt {

QWidget* parentFor(Window* owner) {
    // A null owner also fails the dynamic_cast, so it falls back to the active modal widget; that
    // may itself be null, which gives a top-level window.
    if (auto* window = dynamic_cast<QtWindow*>(owner)) return window->widget();
    return QApplication::activeModalWidget();
}

QStringList nameFilters(const std::vector<FileFilter>& filters) {
    QStringList result;
    // Captures the content of a final parenthesised group, allowing trailing spaces: "Text files
    // (*.txt *.log)" captures "*.txt *.log".
    static const QRegularExpression trailingGroup(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const auto& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
        QString description = QString::fromStdString(filter.description);
        QRegularExpressionMatch match = trailingGroup.match(description);
        // The patterns are compared in order. For patterns {*.txt, *.log}, the description "Text
        // files" becomes "Text files (*.txt *.log)", while "Text (*.log *.txt)" does not match and
        // gets " (*.txt *.log)" appended.
        bool alreadyThere = match.hasMatch() && match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) == patterns;
        result << (alreadyThere ? description : description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                                                    QStringLiteral(")"));
    }
    return result;
}

int QtUi::runModal(Dialog& dialog, Window* owner) {
    QtWindow window(dialog, dialog.dialogTemplate(), parentFor(owner));
    // This guard detaches the window when the method leaves, including by an exception from
    // start() or the loop, before the QtWindow is destroyed.
    struct Detach {
        QtWindow& window;
        ~Detach() { window.detach(); }
    } detach{window};
    window.start();
    window.runModalLoop();
    // If the loop returns while the window has not ended, the result is kIdCancel (2).
    return window.ended() ? window.result() : kIdCancel;
}

int QtUi::messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon, Window* owner) {
    std::unique_ptr<QMessageBox> box(createMessageBox(text, caption, buttons, icon, parentFor(owner)));
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // exec()'s return value is not used; the clicked button is mapped instead. With no click, the
    // Escape button stands in, so a YesNo box closed that way answers No.
    return answerOf(clicked ? box->standardButton(clicked) : box->standardButton(box->escapeButton()));
}

std::optional<std::vector<std::string>> QtUi::openFiles(OpenFileRequest& request) {
    QFileDialog dialog(parentFor(request.owner), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters = nameFilters(parseFilterString(request.filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based and clamped. With three filters, a request of 0 selects the first
        // filter and 5 selects the third.
        int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // indexOf gives -1 when the chosen filter is not in the list, or when the list is empty; in
    // that case the request keeps its old index.
    int chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (chosenFilter >= 0) request.filterIndex = chosenFilter + 1;
    std::vector<std::string> paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(path.toStdString());
    // An accepted dialog with no files selected is treated like a cancel.
    if (paths.empty()) return std::nullopt;
    return paths;
}

std::optional<std::string> QtUi::browseFolder(const FolderRequest& request) {
    QString folder = QFileDialog::getExistingDirectory(parentFor(request.owner), QString::fromStdString(request.title),
                                                       QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return std::nullopt;
    std::string path = folder.toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Each call pushes onto Qt's override-cursor stack, so nested begin and end pairs unwind in order.
void QtUi::beginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtUi::endWaitCursor() {
    // An end without a matching begin leaves the cursor alone.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtUi::pumpMessages() { QApplication::processEvents(); }

}  // namespace selvane::ui::qt
