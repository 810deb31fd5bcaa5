// A dialog in a real window: the model keeps the state and the rules, this
// class mirrors every change into Qt widgets and turns the widgets' signals
// into the user's actions.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>

#include "qt/dialog_units.h"
#include "src/model_window.h"

class QEventLoop;

namespace selvane::ui::qt {

class QtWindow;
class TabbedCheckDelegate;

class DialogWidget final : public QDialog {
public:
    DialogWidget(QtWindow& window, QWidget* parent);
    void reject() override;  // only the model ends the dialog

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QtWindow& window_;
};

class QtWindow final : public ModelWindow {
public:
    QtWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, QWidget* parent);
    ~QtWindow() override;

    DialogWidget* widget() const { return widget_; }
    QWidget* controlWidget(int id) const;
    const DialogUnits& units() const { return units_; }

    // Shows the window modally and waits until the dialog ends; the window may
    // be hidden and shown again meanwhile (another dialog in its place).
    void runModalLoop();
    // Runs a user action that came from a widget. A failure in the dialog's
    // handlers is reported on standard error: it must not unwind through Qt.
    void fromUser(const std::function<void()>& action);

protected:
    void changed(int id, Change what, int index) override;
    void dialogEnded(int result) override;

private:
    void build();
    QWidget* createControl(const ControlState& control);
    void connectSignals(const ControlState& control, QWidget* widget);
    void syncText(const ControlState& control, QWidget* widget);
    void syncSelection(const ControlState& control, QWidget* widget);
    void syncRows(const ControlState& control, QWidget* widget);
    void fillRow(const ControlState& control, QWidget* widget, int row);
    void reportUserSelection(int id, QWidget* widget);

    QPointer<DialogWidget> widget_;
    DialogUnits units_;
    std::map<int, QWidget*> widgets_;
    std::map<int, TabbedCheckDelegate*> delegates_;
    QEventLoop* loop_ = nullptr;
    int updating_ = 0;  // while above 0 the widgets' signals are our own writes, not the user's
};

}  // namespace selvane::ui::qt
