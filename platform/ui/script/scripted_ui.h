// A back end driven by a script: each box, dialog and file choice must be the
// script's next step. Dialogs are shown by a ScriptBackend (headless, or real
// Qt windows for looking at them); anything unexpected ends the program with
// status 3 after writing it to the log and to standard error.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "script/script.h"
#include "script/ui_log.h"
#include "selvane/ui/headless.h"

namespace selvane::ui::script {

inline constexpr int kUnexpectedUiExitStatus = 3;

class ScriptBackend {
public:
    virtual ~ScriptBackend() = default;
    // Builds the dialog, initialises it and shows it, then calls whenShown
    // while it is on screen; returns the dialog's result.
    virtual int showDialog(Dialog& dialog, Window* owner, const std::function<void(DialogDriver&)>& whenShown) = 0;
    // Called after each scripted action while its dialog is shown.
    virtual void afterAction(DialogDriver& /*driver*/, const Action& /*action*/) {}
    // Lets a back end display a box it answers from the script (for snapshots).
    virtual void showMessageBox(const MessageBoxRecord& /*box*/) {}
    virtual void beginWaitCursor() {}
    virtual void endWaitCursor() {}
    virtual void pumpMessages() {}
};

std::unique_ptr<ScriptBackend> makeHeadlessScriptBackend();

class ScriptedUi : public Ui {
public:
    // `fail` is called with the message of an unexpected event; by default it
    // logs, writes to standard error and exits with kUnexpectedUiExitStatus.
    ScriptedUi(Script script, std::unique_ptr<ScriptBackend> backend, const std::string& logPath,
               std::function<void(const std::string&)> fail = {});
    ~ScriptedUi() override;

    std::size_t pending() const { return steps_.size(); }
    // Reports steps the run never reached as an unexpected event.
    void finish();

    int runModal(Dialog& dialog, Window* owner = nullptr) override;
    int messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                   Window* owner = nullptr) override;
    std::optional<std::vector<std::string>> openFiles(OpenFileRequest& request) override;
    std::optional<std::string> browseFolder(const FolderRequest& request) override;
    void beginWaitCursor() override { backend_->beginWaitCursor(); }
    void endWaitCursor() override { backend_->endWaitCursor(); }
    void pumpMessages() override { backend_->pumpMessages(); }

private:
    Step take(StepKind kind, const std::string& shown);
    void failWith(const std::string& message);
    int runDialog(Dialog& dialog, Window* owner);

    std::deque<Step> steps_;
    std::unique_ptr<ScriptBackend> backend_;
    UiLog log_;
    std::function<void(const std::string&)> fail_;
    bool failed_ = false;  // report the first failure only, not each frame it passes
};

// Installs a scripted back end read from SELVANE_UI_SCRIPT and logging to
// SELVANE_UI_LOG; steps left over when the program exits are reported then.
bool installScriptedFromEnvironment(std::unique_ptr<ScriptBackend> backend);

// Reads and parses a script file; on failure returns nullopt with the reason.
std::optional<Script> loadScript(const std::string& path, std::string& error);

}  // namespace selvane::ui::script
