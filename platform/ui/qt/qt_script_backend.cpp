/*
 * Runs scripted sessions over real Qt windows. Each dialog is built as a QtWindow, shown without a
 * modal loop, and handed to the script through a ModelDriver. Snapshots photographs the window
 * once it is shown and after every action except Expect. Message boxes are not run; when snapshots
 * are enabled, the recorded box is shown only long enough to photograph it and then closed with
 * the recorded answer. Wait cursors and message pumping are passed to a private QtUi.
 */
#include "qt/qt_script_backend.h"

#include <QApplication>

#include "headless/headless_window.h"
#include "qt/message_box.h"
#include "qt/qt_ui.h"
#include "qt/qt_window.h"
#include "qt/snapshots.h"
#include "script/script.h"

namespace selvane::ui::qt {
namespace {

class QtScriptBackend final : public script::ScriptBackend {
public:
    // Unlike QtUi::runModal, no event loop is spun. The script acts inside whenShown, and the
    // result is read after that callback returns.
    int showDialog(Dialog& dialog, Window* owner, const std::function<void(DialogDriver&)>& whenShown) override {
        QtWindow window(dialog, dialog.dialogTemplate(), parentFor(owner));
        Attachment attachment(window);
        window.start();
        // A dialog that has already ended after start() returns its result without ever being
        // shown.
        if (window.ended()) return window.result();
        window.widget()->show();
        // focus() is the model's focused id; an id of 0, or one with no widget, yields null and no
        // focus is set.
        if (QWidget* focused = window.controlWidget(window.focus())) focused->setFocus(Qt::OtherFocusReason);
        // Lets layout and painting settle so that the first picture shows the finished window.
        QApplication::processEvents();
        snapshots_.take(window.widget());
        ModelDriver driver(window);
        whenShown(driver);
        window.widget()->hide();
        return window.result();
    }

    void afterAction(DialogDriver& driver, const script::Action& action) override {
        // Pending events are processed after every action, Expect included, so the window reflects
        // what the script did.
        QApplication::processEvents();
        auto* window = dynamic_cast<QtWindow*>(&driver.window());
        // A check changes nothing worth another picture.
        if (action.kind == script::ActionKind::Expect) return;
        // No picture is taken when the driver's window is not a QtWindow, or once the dialog has
        // ended or been hidden.
        if (!window || window->ended() || !window->widget()->isVisible()) return;
        // Pictures are named after the script line and the action keyword, such as "line12-"
        // followed by the keyword.
        snapshots_.take(window->widget(), QStringLiteral("line%1-%2")
                                              .arg(action.line)
                                              .arg(QString::fromStdString(script::actionKeyword(action.kind))));
    }

    void showMessageBox(const MessageBoxRecord& box) override {
        if (!snapshots_.enabled()) return;
        // The box is owned here and deleted on return; done() only closes it, with the recorded
        // answer as its result code.
        std::unique_ptr<QMessageBox> shown(
            createMessageBox(box.text, box.caption, box.buttons, box.icon, QApplication::activeWindow()));
        shown->show();
        QApplication::processEvents();
        snapshots_.take(shown.get(), QStringLiteral("box"));
        shown->done(box.answer);
    }

    void beginWaitCursor() override { ui_.beginWaitCursor(); }
    void endWaitCursor() override { ui_.endWaitCursor(); }
    void pumpMessages() override { ui_.pumpMessages(); }

private:
    Snapshots snapshots_;
    // Used only for the cursor and the message pump, never to run dialogs.
    QtUi ui_;
};

}  // namespace

std::unique_ptr<script::ScriptBackend> makeQtScriptBackend() { return std::make_unique<QtScriptBackend>(); }

}  // namespace selvane::ui::qt
