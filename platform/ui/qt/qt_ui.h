// The Qt Widgets back end: real windows, run modally.
#pragma once

#include <QStringList>
#include <memory>

#include "selvane/ui/ui.h"

class QWidget;

namespace selvane::ui::qt {

class QtUi : public Ui {
public:
    int runModal(Dialog& dialog, Window* owner = nullptr) override;
    int messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                   Window* owner = nullptr) override;
    std::optional<std::vector<std::string>> openFiles(OpenFileRequest& request) override;
    std::optional<std::string> browseFolder(const FolderRequest& request) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    void pumpMessages() override;
};

// The widget a new window should be owned by: the owner's window when it is
// one of ours, else the active modal window.
QWidget* parentFor(Window* owner);

// Qt name filters for a filter string. Qt reads the patterns from the last
// parenthesised group of each entry, so one is appended when the description
// does not already end with exactly its patterns.
QStringList nameFilters(const std::vector<FileFilter>& filters);

}  // namespace selvane::ui::qt
