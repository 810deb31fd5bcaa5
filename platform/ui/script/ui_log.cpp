/*
 * Formats each scripted UI event as a single text line and appends it to the log file opened at
 * construction. With an empty path or a failed open, every method still runs but writes nothing.
 * Each record method builds its text from the request or box and passes it to line.
 */
#include "script/ui_log.h"

#include "script/script.h"
#include "src/text_rules.h"

namespace selvane::ui::script {

UiLog::UiLog(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
    // A path that cannot be opened is reported once on standard error and does not stop the run;
    // every later line is then dropped.
    if (!path.empty() && !file_) std::fprintf(stderr, "selvane: cannot write the UI log %s\n", path.c_str());
}

UiLog::~UiLog() {
    if (file_) std::fclose(file_);
}

void UiLog::line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void UiLog::messageBox(const MessageBoxRecord& box) {
    std::string text = "box caption " + quote(box.caption) + " buttons " + rules::buttonsName(box.buttons) +
                       " icon " + rules::iconName(box.icon);
    // The owner field is written only when the box has an owner caption, so lines for owned and
    // unowned boxes differ in shape.
    if (!box.ownerCaption.empty()) text += " owner " + quote(box.ownerCaption);
    text += " text " + quote(box.text) + " answer " + rules::answerName(box.answer);
    line(text);
}

void UiLog::dialog(const std::string& caption) { line("dialog " + quote(caption)); }

void UiLog::files(const OpenFileRequest& request, const std::vector<std::string>& chosen) {
    std::string text = "files title " + quote(request.title) + " filter " + quote(request.filter) + " index " +
                       std::to_string(request.filterIndex) + " ->";
    // An empty choice is written as cancel; otherwise each chosen path follows the arrow, quoted,
    // in the order given.
    if (chosen.empty()) text += " cancel";
    for (const auto& path : chosen) text += " " + quote(path);
    line(text);
}

void UiLog::folder(const FolderRequest& request, const std::string& chosen) {
    // An empty chosen folder is logged as cancel, the same way an empty file list is.
    line("folder title " + quote(request.title) + " -> " + (chosen.empty() ? std::string("cancel") : quote(chosen)));
}

void UiLog::unexpected(const std::string& message) { line("unexpected " + quote(message)); }

}  // namespace selvane::ui::script
