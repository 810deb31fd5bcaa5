// The record of a scripted run: every box, dialog and file or folder choice,
// one line each, in order. Lines are flushed as they are written so that the
// record survives a run that stops on an unexpected event.
#pragma once

#include <cstdio>
#include <string>

#include "selvane/ui/headless.h"

namespace selvane::ui::script {

class UiLog {
public:
    explicit UiLog(const std::string& path);  // "" writes nothing
    ~UiLog();
    UiLog(const UiLog&) = delete;
    UiLog& operator=(const UiLog&) = delete;

    void messageBox(const MessageBoxRecord& box);
    void dialog(const std::string& caption);
    void files(const OpenFileRequest& request, const std::vector<std::string>& chosen);
    void folder(const FolderRequest& request, const std::string& chosen);
    void unexpected(const std::string& message);

private:
    void line(const std::string& text);
    std::FILE* file_ = nullptr;
};

}  // namespace selvane::ui::script
