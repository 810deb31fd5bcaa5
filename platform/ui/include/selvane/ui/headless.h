// The headless back end: runs dialogs without windows. Tests (and scripts, see
// SELVANE_UI_SCRIPT) say in order what the user does: answer the next message
// box, act in the next dialog. Anything shown that was not expected fails with
// its text, so a test sees every box and dialog of the road it drives.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "selvane/ui/ui.h"

namespace selvane::ui {

// Raised when the code under test shows a box or dialog that was not expected,
// or a script acts on a control that is missing or disabled.
class UnexpectedUi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string ownerCaption;  // "" without owner
    int answer = 0;
};

// What a scripted user does inside one modal dialog. Every action runs the
// dialog's handlers synchronously, exactly as the back end would for a real
// user; a control is named by its id.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    virtual Window& window() = 0;                    // read control state
    virtual void type(int id, std::string_view text) = 0;  // replace the text; TextChanged
    virtual void click(int id) = 0;                  // button, check box, radio; Clicked
    virtual void choose(int id, int index) = 0;      // drop-down or single list; SelectionChanged
    virtual void choose(int id, std::string_view itemText) = 0;
    virtual void selectRows(int id, const std::vector<int>& rows) = 0;  // list or report; SelectionChanged
    virtual void doubleClick(int id, int row) = 0;
    virtual void clickHeader(int id, int column) = 0;
    virtual void toggleItem(int id, int index) = 0;  // check list box; CheckChanged
    virtual void pressEscape() = 0;
    virtual void pressCloseBox() = 0;
    virtual void pressF1() = 0;
    virtual void chooseSystemMenu(int itemId) = 0;
    virtual bool ended() const = 0;
    virtual int result() const = 0;
    // The template the dialog was built from (scripts name controls by its texts).
    virtual const DialogTemplate& dialogTemplate() const {
        static const DialogTemplate none;
        return none;
    }
};

class HeadlessUi : public Ui {
public:
    HeadlessUi();
    ~HeadlessUi() override;

    // ---- what the user will do, in order
    // The next UI event must be a message box; answer it. When `textContains`
    // is not empty the box's text must contain it.
    HeadlessUi& answer(int answer, std::string textContains = {});
    // The next UI event must be the modal dialog with this caption; `act` runs
    // inside it and must end it (the dialog still open afterwards is a failure).
    HeadlessUi& inDialog(std::string caption, std::function<void(DialogDriver&)> act);
    // The next open-file dialog returns these paths (empty: cancelled) and filter index.
    HeadlessUi& chooseFiles(std::vector<std::string> paths, int filterIndex = 0);
    // The next folder browser returns this folder ("": cancelled).
    HeadlessUi& chooseFolder(std::string folder);

    // ---- what was shown
    const std::vector<MessageBoxRecord>& messageBoxes() const;
    const std::vector<std::string>& dialogsShown() const;  // captions, in order
    const std::vector<OpenFileRequest>& openFileRequests() const;
    const std::vector<FolderRequest>& folderRequests() const;
    int waitCursorDepth() const;
    int pumpCount() const;
    // Expected events not consumed yet (a test checks this is 0 at its end).
    std::size_t pending() const;

    // Ui
    int runModal(Dialog& dialog, Window* owner = nullptr) override;
    int messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                   Window* owner = nullptr) override;
    std::optional<std::vector<std::string>> openFiles(OpenFileRequest& request) override;
    std::optional<std::string> browseFolder(const FolderRequest& request) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    void pumpMessages() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Installs a fresh HeadlessUi as the current back end for the scope of a test.
class ScopedHeadlessUi {
public:
    ScopedHeadlessUi();
    ~ScopedHeadlessUi();
    HeadlessUi& operator*() { return *ui_; }
    HeadlessUi* operator->() { return ui_.get(); }

private:
    std::shared_ptr<HeadlessUi> ui_;
    std::shared_ptr<Ui> previous_;
};

}  // namespace selvane::ui
