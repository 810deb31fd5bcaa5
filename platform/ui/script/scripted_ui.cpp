/*
 * Drives a program's user interface from a script: each message box, dialog, file chooser and
 * folder browser the program opens takes the next script step, which must be of the matching kind.
 * Dialog steps are played through a ScriptBackend, which shows the dialog and hands a driver to a
 * callback that applies the step's actions. Any mismatch becomes UnexpectedUi, is logged, and is
 * reported once through failWith, either to a fail handler or by ending the process.
 * installScriptedFromEnvironment loads the script named by SELVANE_UI_SCRIPT, makes it current,
 * and registers an exit check for steps never reached.
 */
#include "script/scripted_ui.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "headless/headless_window.h"
#include "script/script_runner.h"
#include "src/text_rules.h"

namespace selvane::ui::script {
namespace {

// Says what a step expects, for error messages about a mismatch or an unreached step.
std::string describe(const Step& step) {
    switch (step.kind) {
        case StepKind::Answer:
            return "a message box answered " + rules::answerName(step.answer) +
                   (step.text.empty() ? "" : " containing " + quote(step.text));
        case StepKind::Dialog: return "the dialog " + quote(step.text);
        case StepKind::Files: return "an open-file dialog";
        case StepKind::Folder: return "a folder browser";
    }
    return "?";
}

class HeadlessScriptBackend final : public ScriptBackend {
public:
    // If start() already ended the window, its result is returned without calling whenShown, so no
    // dialog step is taken for that dialog.
    int showDialog(Dialog& dialog, Window*, const std::function<void(DialogDriver&)>& whenShown) override {
        HeadlessWindow window(dialog, dialog.dialogTemplate());
        Attachment attachment(window);
        window.start();
        if (window.ended()) return window.result();
        ModelDriver driver(window);
        whenShown(driver);
        return window.result();
    }
};

}  // namespace

std::unique_ptr<ScriptBackend> makeHeadlessScriptBackend() { return std::make_unique<HeadlessScriptBackend>(); }

ScriptedUi::ScriptedUi(Script script, std::unique_ptr<ScriptBackend> backend, const std::string& logPath,
                       std::function<void(const std::string&)> fail)
    : steps_(script.steps.begin(), script.steps.end()),
      backend_(std::move(backend)),
      log_(logPath),
      fail_(std::move(fail)) {}

ScriptedUi::~ScriptedUi() = default;

// Only the first failure is acted on; later calls return at once, so one mismatch does not produce
// a cascade of reports. Without a fail handler the process ends through _exit, which skips atexit
// handlers, including the unreached-steps check.
void ScriptedUi::failWith(const std::string& message) {
    if (failed_) return;
    failed_ = true;
    log_.unexpected(message);
    if (fail_) {
        fail_(message);
        return;
    }
    std::fprintf(stderr, "selvane: unexpected user interface: %s\n", message.c_str());
    // _exit does not flush stdio buffers, so every stream is flushed first to keep the message and
    // earlier output.
    std::fflush(nullptr);
    // Leave at once: unwinding through the program's handlers would only show
    // more windows nobody expects.
    _exit(kUnexpectedUiExitStatus);
}

// Run at process exit: any step still queued means the program ended before showing UI the script
// expected.
void ScriptedUi::finish() {
    if (steps_.empty()) return;
    const Step& next = steps_.front();
    failWith("the run ended with " + std::to_string(steps_.size()) + " script step(s) not reached, the first " +
             describe(next) + " on line " + std::to_string(next.line));
}

// Removes the next step only when it has the wanted kind. Otherwise it throws, with shown naming
// what actually appeared, and leaves the queue as it was.
Step ScriptedUi::take(StepKind kind, const std::string& shown) {
    if (steps_.empty() || steps_.front().kind != kind)
        throw UnexpectedUi("unexpected " + shown + "; expected " +
                           (steps_.empty() ? std::string("nothing") : describe(steps_.front())));
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step;
}

int ScriptedUi::runDialog(Dialog& dialog, Window* owner) {
    return backend_->showDialog(dialog, owner, [this](DialogDriver& driver) {
        std::string caption = driver.window().caption();
        Step step = take(StepKind::Dialog, "dialog " + quote(caption));
        // The caption must match the script text exactly, not just contain it.
        if (step.text != caption)
            throw UnexpectedUi("unexpected dialog " + quote(caption) + "; expected the dialog " + quote(step.text) +
                               " (script line " + std::to_string(step.line) + ")");
        log_.dialog(caption);
        for (const Action& action : step.actions) {
            applyAction(action, driver);
            // The backend gets a hook after every action, for example to let the dialog react
            // before the next one.
            backend_->afterAction(driver, action);
        }
        // Every action ran but the dialog is still open, so each dialog step's actions must close
        // its dialog.
        if (!driver.ended())
            throw UnexpectedUi("the dialog " + quote(caption) + " is still open after its actions (script line " +
                               std::to_string(step.line) + ")");
    });
}

int ScriptedUi::runModal(Dialog& dialog, Window* owner) {
    try {
        return runDialog(dialog, owner);
    } catch (const UnexpectedUi& error) {
        failWith(error.what());
        throw;  // only when a test's fail handler returns
    }
}

int ScriptedUi::messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                           Window* owner) {
    // The owner's caption is recorded for the log. answer stays 0 until a matching step supplies
    // it, so a box logged on failure shows 0.
    MessageBoxRecord box{std::string(text), std::string(caption), buttons, icon,
                         owner ? owner->caption() : std::string(), 0};
    try {
        std::string shown = "message box " + quote(box.text) + " (caption " + quote(box.caption) + ")";
        Step step = take(StepKind::Answer, shown);
        // An empty contains text accepts any message. Otherwise the script text must be a
        // substring of the box text.
        if (!step.text.empty() && box.text.find(step.text) == std::string::npos)
            throw UnexpectedUi("unexpected " + shown + "; expected one containing " + quote(step.text) +
                               " (script line " + std::to_string(step.line) + ")");
        if (!rules::answerFitsButtons(step.answer, buttons))
            throw UnexpectedUi("cannot answer " + rules::answerName(step.answer) + " to " + shown +
                               " with buttons " + rules::buttonsName(buttons) + " (script line " +
                               std::to_string(step.line) + ")");
        box.answer = step.answer;
    } catch (const UnexpectedUi& error) {
        log_.messageBox(box);
        failWith(error.what());
        throw;
    }
    // The backend is shown the box only after the answer has been checked.
    backend_->showMessageBox(box);
    log_.messageBox(box);
    return box.answer;
}

std::optional<std::vector<std::string>> ScriptedUi::openFiles(OpenFileRequest& request) {
    try {
        Step step = take(StepKind::Files, "open-file dialog " + quote(request.title));
        // Several paths are accepted only when the request allows multiple selection.
        if (step.paths.size() > 1 && !request.allowMultiple)
            throw UnexpectedUi("several files chosen in a single-file dialog (script line " +
                               std::to_string(step.line) + ")");
        // The request is changed for the caller: the chosen filter is written back only when files
        // were chosen and a filter was given.
        if (!step.paths.empty() && step.filterIndex > 0) request.filterIndex = step.filterIndex;
        log_.files(request, step.paths);
        // An empty path list is a cancel. It is still logged and returned as nullopt.
        if (step.paths.empty()) return std::nullopt;
        return step.paths;
    } catch (const UnexpectedUi& error) {
        failWith(error.what());
        throw;
    }
}

std::optional<std::string> ScriptedUi::browseFolder(const FolderRequest& request) {
    try {
        Step step = take(StepKind::Folder, "folder browser " + quote(request.title));
        std::string folder = step.text;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        log_.folder(request, folder);
        if (folder.empty()) return std::nullopt;
        return folder;
    } catch (const UnexpectedUi& error) {
        failWith(error.what());
        throw;
    }
}

namespace {

// Held for the whole process (never destroyed), so that the check at exit
// still finds it whatever order static objects go in.
std::shared_ptr<ScriptedUi>& installedScript() {
    static auto* installed = new std::shared_ptr<ScriptedUi>();
    return *installed;
}

// Does nothing when no script was installed.
void finishInstalledScript() {
    if (auto& ui = installedScript()) ui->finish();
}

}  // namespace

// When SELVANE_UI_SCRIPT is unset or empty, an empty script is installed, so the first UI the
// program shows fails as unexpected. It returns false, installing nothing, only when the named
// script cannot be read or parsed.
bool installScriptedFromEnvironment(std::unique_ptr<ScriptBackend> backend) {
    const char* scriptPath = std::getenv("SELVANE_UI_SCRIPT");
    const char* logPath = std::getenv("SELVANE_UI_LOG");
    Script script;
    if (scriptPath && *scriptPath) {
        std::string error;
        auto loaded = loadScript(scriptPath, error);
        if (!loaded) {
            std::fprintf(stderr, "selvane: %s\n", error.c_str());
            return false;
        }
        script = std::move(*loaded);
    }
    auto ui = std::make_shared<ScriptedUi>(std::move(script), std::move(backend), logPath ? logPath : "");
    // atexit is registered once per process. Later calls only replace the installed ScriptedUi,
    // and the exit check then finishes the latest one.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(finishInstalledScript);
    }
    installedScript() = ui;
    setCurrent(ui);
    return true;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the UI script " + path;
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    try {
        return parseScript(content.str());
    } catch (const ParseError& parseError) {
        error = path + ": " + parseError.what();
        return std::nullopt;
    }
}

}  // namespace selvane::ui::script
