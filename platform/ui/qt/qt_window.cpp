/*
 * Turns a dialog template into Qt widgets and keeps them in step with the model state QtWindow
 * inherits from ModelWindow. build creates one widget per control state, sized from dialog units.
 * connectSignals routes user signals through fromUser into the model's user* calls. In the other
 * direction, changed copies one kind of model change onto the affected widget while updating_ is
 * raised, so the Qt signals this causes are not reported back as user input. DialogWidget sends
 * Escape, F1, the close box and its context menu to the model, and runModalLoop spins a local
 * event loop until dialogEnded quits it.
 */
#include "qt/qt_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstdio>
#include <set>

#include "qt/tabbed_check_delegate.h"
#include "src/text_rules.h"

namespace selvane::ui::qt {
namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString q(const std::string& text) { return QString::fromStdString(text); }

// Counts nested writes so that signals raised by them are not taken for the user's.
class Updating {
public:
    // Scoped: the count rises on construction and falls on destruction. Nested writes each add
    // one, and the handlers check only for a nonzero count.
    explicit Updating(int& depth) : depth_(depth) { ++depth_; }
    ~Updating() { --depth_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    int& depth_;
};

QColor toColor(std::uint32_t rgb) {
    // Unpacks 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99. Bits above the lowest
    // 24 are ignored.
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

// ---------------------------------------------------------------- DialogWidget

DialogWidget::DialogWidget(QtWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
    // No resize grip; build gives the dialog a fixed size.
    setSizeGripEnabled(false);
}

void DialogWidget::reject() {
    // Qt rejects a dialog for Escape and the close box; both go to the dialog's
    // logic instead, which may keep the window open.
    if (window_.ended()) QDialog::reject();
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken here. Escape with a modifier goes to QDialog, whose reject is
    // held back until the model has ended.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        window_.fromUser([this] { window_.userClose(CloseReason::Escape); });
        event->accept();
        return;
    }
    // F1 reaches the help handler whatever modifiers are held.
    if (event->key() == Qt::Key_F1) {
        window_.fromUser([this] { window_.userHelp(); });
        event->accept();
        return;
    }
    // All other keys, Return for the default button among them, keep QDialog's handling.
    QDialog::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The close request goes to the model only while the dialog runs. The event is accepted only
    // if the dialog has ended by then; otherwise the window stays open.
    if (!window_.ended()) window_.fromUser([this] { window_.userClose(CloseReason::CloseBox); });
    if (window_.ended()) event->accept();
    else event->ignore();
}

// Qt has no window system menu of its own; the dialog's extra items are offered
// from its context menu instead.
void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
    const auto& items = window_.dialogTemplate().systemMenuItems;
    // With no extra items, the normal context-menu handling runs.
    if (items.empty()) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (const auto& [id, text] : items) {
        QAction* action = menu.addAction(q(text));
        // The item id travels in the action's data and comes back on the chosen action.
        action->setData(id);
    }
    // exec blocks until the menu closes; a dismissal returns null and sends nothing.
    if (QAction* chosen = menu.exec(event->globalPos())) {
        int id = chosen->data().toInt();
        window_.fromUser([this, id] { window_.userSystemMenu(id); });
    }
}

// ---------------------------------------------------------------- QtWindow

QtWindow::QtWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, QWidget* parent)
    : ModelWindow(dialog, dialogTemplate), widget_(new DialogWidget(*this, parent)) {
    // The units come from the dialog widget's font before any control is built, because build
    // sizes everything from them.
    units_ = DialogUnits::forFont(widget_->font());
    build();
}

// Deleting the dialog widget also deletes every control widget parented to it.
QtWindow::~QtWindow() { delete widget_.data(); }

QWidget* QtWindow::controlWidget(int id) const {
    // Returns null for unknown ids and for id 0, because plain labels are never registered.
    auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

// Every path from a Qt signal or event into the model passes through here. A std::exception from a
// handler is printed to standard error instead of propagating out of Qt's event dispatch.
void QtWindow::fromUser(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "selvane: %s\n", error.what());
    }
}

void QtWindow::build() {
    const DialogTemplate& t = dialogTemplate();
    widget_->setWindowTitle(q(caption()));
    // The fixed pixel size comes from the template's dialog units. With averageWidth 6, a width of
    // 200 units is 200*6/4 = 300 pixels.
    widget_->setFixedSize(units_.x(t.width), units_.y(t.height));
    std::vector<QWidget*> created;
    // Controls are created in template order. That order decides which control is a label's buddy
    // and which widgets are lowered below.
    for (const ControlState& control : controls()) {
        QWidget* widget = createControl(control);
        QRect area = units_.toPixels(control.spec.rect);
        // A drop-down's template height includes its open list; closed it is one line.
        if (control.spec.kind == ControlKind::DropDownList) area.setHeight(widget->sizeHint().height());
        widget->setGeometry(area);
        widget->setEnabled(control.enabled);
        widget->setVisible(control.visible);
        // Only nonzero ids are registered, so id-0 controls cannot be changed later and get no
        // signals.
        if (control.spec.id != 0) widgets_[control.spec.id] = widget;
        created.push_back(widget);
    }
    // A label's access key moves to the control after it, as in the template's order.
    for (std::size_t i = 0; i + 1 < created.size(); ++i)
        if (auto* label = qobject_cast<QLabel*>(created[i])) label->setBuddy(created[i + 1]);
    // Frames and group boxes sit behind the controls they surround.
    for (QWidget* widget : created)
        if (qobject_cast<QGroupBox*>(widget) || widget->metaObject() == &QFrame::staticMetaObject)
            widget->lower();
    // Signals are connected only after every widget exists with its initial state, so setting up
    // the dialog is not reported as user action.
    for (const ControlState& control : controls())
        if (control.spec.id != 0) connectSignals(control, widgets_[control.spec.id]);
}

// Creates the widget for one control from its spec and initial state; build sets its geometry,
// enabled state and visibility. A kind not handled below gets a bare QWidget.
QWidget* QtWindow::createControl(const ControlState& control) {
    const ControlSpec& spec = control.spec;
    QWidget* parent = widget_;
    switch (spec.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(q(spec.text), parent);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A colour of 0 keeps the palette's default text colour.
            if (control.color != 0) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, toColor(control.color));
                label->setPalette(palette);
            }
            return label;
        }
        case ControlKind::Edit: {
            // Multiline edits become a QPlainTextEdit in which Tab moves focus instead of
            // inserting a tab character.
            if (spec.style & kMultiline) {
                auto* edit = new QPlainTextEdit(q(spec.text), parent);
                edit->setReadOnly(spec.style & kReadOnly);
                edit->setTabChangesFocus(true);
                return edit;
            }
            auto* edit = new QLineEdit(q(spec.text), parent);
            edit->setReadOnly(spec.style & kReadOnly);
            // kMasked maps to password echo, which hides the typed characters.
            if (spec.style & kMasked) edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(q(spec.text), parent);
            // Auto-default is off so that focusing a button does not make it the default; only a
            // button with kDefault answers Return.
            button->setAutoDefault(false);
            button->setDefault(spec.style & kDefault);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(q(spec.text), parent);
            box->setChecked(control.checked);
            return box;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(q(spec.text), parent);
            radio->setAutoExclusive(false);  // the model keeps the group
            radio->setChecked(control.checked);
            return radio;
        }
        // Group box titles show no access-key markers, so the "&" marks are stripped from the
        // text.
        case ControlKind::GroupBox: return new QGroupBox(q(rules::withoutAccessKeys(spec.text)), parent);
        case ControlKind::Frame: {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Sunken);
            return frame;
        }
        case ControlKind::DropDownList: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            return combo;
        }
        case ControlKind::ListBox:
        case ControlKind::CheckListBox: {
            auto* list = new QListWidget(parent);
            // multiSelect() gives extended selection; otherwise one row at a time can be selected.
            list->setSelectionMode(control.multiSelect() ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(spec.style & kHScroll ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
            list->setUniformItemSizes(true);
            if (spec.kind == ControlKind::CheckListBox) {
                // Check list boxes draw through a delegate that expands text at tab stops. It is
                // kept by id so that a TabStops change can reach it.
                auto* delegate = new TabbedCheckDelegate(list, units_.averageWidth);
                list->setItemDelegate(delegate);
                delegates_[spec.id] = delegate;
            }
            return list;
        }
        case ControlKind::ReportList: {
            auto* table = new QTableWidget(parent);
            table->verticalHeader()->setVisible(false);
            // Each row is one font line plus 4 pixels high.
            table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 4);
            table->setSelectionBehavior(spec.style & kFullRowSelect ? QAbstractItemView::SelectRows
                                                                    : QAbstractItemView::SelectItems);
            table->setSelectionMode(control.multiSelect() ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::SingleSelection);
            table->setShowGrid(spec.style & kGridLines);
            // Cells are never editable; the table only displays the model's rows.
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setWordWrap(false);
            table->horizontalHeader()->setSectionsMovable(spec.style & kMovableHeaders);
            // Headers stay clickable even when they are not movable, so that header clicks can be
            // reported.
            table->horizontalHeader()->setSectionsClickable(true);
            table->horizontalHeader()->setHighlightSections(false);
            table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            table->horizontalHeader()->setStretchLastSection(false);
            return table;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            // The range and position are taken from the model's state.
            bar->setRange(control.low, control.high);
            bar->setValue(control.position);
            bar->setTextVisible(false);
            return bar;
        }
    }
    return new QWidget(parent);
}

// Connects each control's Qt signals to the model's user* handlers. Each connection has widget_ as
// its context, so it is dropped when the dialog widget is destroyed.
void QtWindow::connectSignals(const ControlState& control, QWidget* widget) {
    const int id = control.spec.id;
    switch (control.spec.kind) {
        case ControlKind::Edit:
            if (auto* line = qobject_cast<QLineEdit*>(widget)) {
                // textEdited fires only for user edits, not for setText, so this path needs no
                // updating_ check.
                QObject::connect(line, &QLineEdit::textEdited, widget_, [this, id](const QString& text) {
                    fromUser([&] { userType(id, text.toStdString(), true); });
                });
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
                // textChanged also fires for setPlainText from the model, hence the updating_
                // check.
                QObject::connect(plain, &QPlainTextEdit::textChanged, widget_, [this, id, plain] {
                    if (updating_) return;
                    std::string text = plain->toPlainText().toStdString();
                    int limit = this->control(id).limit;
                    // Past the limit the model cuts the text and the widget follows it.
                    bool fits = limit == 0 || rules::characterCount(text) <= limit;
                    fromUser([&] { userType(id, text, fits); });
                });
            }
            break;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Radio: {
            // The static_cast is valid because createControl builds all three kinds as
            // QAbstractButton subclasses.
            auto* button = static_cast<QAbstractButton*>(widget);
            // A radio is re-synced from the model: clicking a checked one keeps it checked.
            bool shown = control.spec.kind != ControlKind::Radio;
            QObject::connect(button, &QAbstractButton::clicked, widget_,
                             [this, id, shown] { fromUser([&] { userClick(id, shown); }); });
            break;
        }
        case ControlKind::DropDownList:
            // activated fires only for a user's choice, not for setCurrentIndex from the model.
            QObject::connect(static_cast<QComboBox*>(widget), &QComboBox::activated, widget_,
                             [this, id](int index) { fromUser([&] { userChoose(id, index, true); }); });
            break;
        case ControlKind::ListBox:
        case ControlKind::CheckListBox: {
            auto* list = static_cast<QListWidget*>(widget);
            // Selection changes made by the model are filtered out by updating_; the user's
            // changes are reported as the whole selected set.
            QObject::connect(list, &QListWidget::itemSelectionChanged, widget_, [this, id, list] {
                if (!updating_) reportUserSelection(id, list);
            });
            QObject::connect(list, &QListWidget::itemDoubleClicked, widget_, [this, id, list](QListWidgetItem* item) {
                int row = list->row(item);
                fromUser([&] { userDoubleClick(id, row); });
            });
            if (control.spec.kind == ControlKind::CheckListBox)
                QObject::connect(list, &QListWidget::itemChanged, widget_, [this, id, list](QListWidgetItem* item) {
                    // itemChanged also fires for model writes and for text changes. The updating_
                    // check, together with the comparison against the model's checked flag, passes
                    // only a real user toggle.
                    if (updating_) return;
                    int row = list->row(item);
                    bool checked = item->checkState() == Qt::Checked;
                    if (checked != isItemChecked(id, row)) fromUser([&] { userToggleItem(id, row, true); });
                });
            break;
        }
        case ControlKind::ReportList: {
            auto* table = static_cast<QTableWidget*>(widget);
            QObject::connect(table, &QTableWidget::itemSelectionChanged, widget_, [this, id, table] {
                if (!updating_) reportUserSelection(id, table);
            });
            QObject::connect(table, &QTableWidget::cellDoubleClicked, widget_,
                             [this, id](int row, int) { fromUser([&] { userDoubleClick(id, row); }); });
            QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, widget_,
                             [this, id](int column) { fromUser([&] { userClickHeader(id, column); }); });
            break;
        }
        default: break;
    }
}

// A table reports one index per selected cell, so rows go through a set that removes duplicates
// and sorts them. Cells (2,0), (2,1) and (0,0) give rows {0, 2}.
void QtWindow::reportUserSelection(int id, QWidget* widget) {
    std::set<int> rows;
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) rows.insert(index.row());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) rows.insert(index.row());
    }
    std::vector<int> selected(rows.begin(), rows.end());
    fromUser([&] { userSelect(id, selected, true); });
}

// ---------------------------------------------------------------- model to widgets

void QtWindow::syncText(const ControlState& control, QWidget* widget) {
    // Copies the model's text to the widget, whatever its type; widgets of any other type keep
    // their text.
    QString text = q(control.text);
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(q(rules::withoutAccessKeys(control.text)));
    else if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
        // Places the cursor at the end of the new text.
        plain->moveCursor(QTextCursor::End);
    }
}

void QtWindow::syncSelection(const ControlState& control, QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A current index of -1 leaves the combo with no current item.
        combo->setCurrentIndex(control.current);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i) {
            // Multi-select lists take each item's own selected flag. Single-select lists select
            // only the current index, and that row also becomes the current row without changing
            // the selection.
            bool selected = control.multiSelect() ? control.items[static_cast<std::size_t>(i)].selected
                                                  : i == control.current;
            list->item(i)->setSelected(selected);
            if (selected && !control.multiSelect()) list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        table->clearSelection();
        QItemSelection selection;
        // Each selected row is selected from column 0 to the last column (0 when there are none),
        // so whole rows are selected even when the table selects items. The model must hold at
        // least as many rows as the table.
        for (int row = 0; row < table->rowCount(); ++row)
            if (control.rows[static_cast<std::size_t>(row)].selected)
                selection.select(table->model()->index(row, 0),
                                 table->model()->index(row, std::max(0, table->columnCount() - 1)));
        table->selectionModel()->select(selection, QItemSelectionModel::Select);
    }
}

void QtWindow::fillRow(const ControlState& control, QWidget* widget, int row) {
    auto* table = static_cast<QTableWidget*>(widget);
    const auto& cells = control.rows[static_cast<std::size_t>(row)].cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        // Columns beyond the row's cells get empty text; cells beyond the column count are not
        // shown.
        QString text = column < static_cast<int>(cells.size()) ? q(cells[static_cast<std::size_t>(column)]) : QString();
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

void QtWindow::syncRows(const ControlState& control, QWidget* widget) {
    auto* table = static_cast<QTableWidget*>(widget);
    // Rebuilds every row from the model, then reapplies the selection.
    table->setRowCount(static_cast<int>(control.rows.size()));
    for (int row = 0; row < table->rowCount(); ++row) fillRow(control, widget, row);
    syncSelection(control, widget);
}

// Mirrors one kind of model change onto the widgets. An id of 0 stands for the dialog itself, that
// is its caption or visibility. Unknown ids are ignored, and so is a missing dialog widget.
void QtWindow::changed(int id, Change what, int index) {
    if (!widget_) return;
    // Stays raised for the whole method, so the signals these writes emit are not taken for user
    // input.
    Updating updating(updating_);
    if (id == 0) {
        if (what == Change::Caption) widget_->setWindowTitle(q(caption()));
        if (what == Change::WindowVisible) widget_->setVisible(isWindowVisible());
        return;
    }
    QWidget* widget = controlWidget(id);
    if (!widget) return;
    const ControlState& state = control(id);
    switch (what) {
        case Change::Text: syncText(state, widget); break;
        case Change::Enabled: widget->setEnabled(state.enabled); break;
        case Change::Visible: widget->setVisible(state.visible); break;
        case Change::Focus: widget->setFocus(Qt::OtherFocusReason); break;
        case Change::Checked:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(state.checked);
            break;
        case Change::Limit:
            // Applies only to single-line edits; multiline limits are checked in their textChanged
            // handler. A limit of 0 restores Qt's default maximum of 32767.
            if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setMaxLength(state.limit > 0 ? state.limit : 32767);
            break;
        case Change::ItemInserted: {
            // index is the item's position in the model, and the widget mirrors it. The combo's
            // current index is reapplied from the model after the insert.
            const ListItem& item = state.items[static_cast<std::size_t>(index)];
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                combo->insertItem(index, q(item.text));
                combo->setCurrentIndex(state.current);
            } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                auto* entry = new QListWidgetItem(q(item.text));
                if (state.spec.kind == ControlKind::CheckListBox) {
                    // Check list items become user-checkable and start from the model's checked
                    // flag.
                    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
                    entry->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
                }
                list->insertItem(index, entry);
            }
            break;
        }
        case Change::ItemRemoved:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                combo->removeItem(index);
                combo->setCurrentIndex(state.current);
            } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                // takeItem removes an item without deleting it, so it is deleted here; the
                // selection is then re-synced from the model.
                delete list->takeItem(index);
                syncSelection(state, widget);
            }
            break;
        case Change::ItemsCleared:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->clear();
            else if (auto* list = qobject_cast<QListWidget*>(widget)) list->clear();
            break;
        case Change::Selection: syncSelection(state, widget); break;
        case Change::ItemChecked:
            if (auto* list = qobject_cast<QListWidget*>(widget))
                if (QListWidgetItem* item = list->item(index))
                    item->setCheckState(state.items[static_cast<std::size_t>(index)].checked ? Qt::Checked
                                                                                             : Qt::Unchecked);
            break;
        case Change::Extent:
            // Qt sizes the scrolling range from the entries themselves.
            break;
        case Change::TabStops:
            if (auto found = delegates_.find(id); found != delegates_.end()) {
                found->second->setTabStops(state.tabStops);
                // New tab stops change how items are drawn, so the layout is recomputed and the
                // view repainted.
                static_cast<QListWidget*>(widget)->doItemsLayout();
                static_cast<QListWidget*>(widget)->viewport()->update();
            }
            break;
        case Change::Columns:
            if (auto* table = qobject_cast<QTableWidget*>(widget)) {
                // Setting the columns also rebuilds every row, because each cell is a separate
                // item per column. Widths are in pixels.
                table->setColumnCount(static_cast<int>(state.columns.size()));
                QStringList titles;
                for (const Column& column : state.columns) titles << q(column.title);
                table->setHorizontalHeaderLabels(titles);
                for (int i = 0; i < table->columnCount(); ++i)
                    table->setColumnWidth(i, state.columns[static_cast<std::size_t>(i)].width);
                syncRows(state, widget);
            }
            break;
        case Change::RowInserted:
            if (auto* table = qobject_cast<QTableWidget*>(widget)) {
                table->insertRow(index);
                // The new row is filled from the model row at the same index, so model and table
                // indices must agree.
                fillRow(state, widget, index);
            }
            break;
        case Change::RowRemoved:
            if (auto* table = qobject_cast<QTableWidget*>(widget)) table->removeRow(index);
            break;
        case Change::RowsReset:
            if (qobject_cast<QTableWidget*>(widget)) syncRows(state, widget);
            break;
        case Change::Progress:
            if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
                bar->setRange(state.low, state.high);
                bar->setValue(state.position);
            }
            break;
        case Change::Color:
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText,
                                 state.color ? toColor(state.color) : widget_->palette().color(QPalette::WindowText));
                label->setPalette(palette);
            }
            break;
        case Change::Caption:
        case Change::WindowVisible: break;
    }
}

// Closes the dialog widget with the result and quits the modal loop if one is running. The
// scripted showing has no loop, so only done() applies there.
void QtWindow::dialogEnded(int result) {
    if (!widget_) return;
    widget_->done(result);
    if (loop_) loop_->quit();
}

void QtWindow::runModalLoop() {
    // A dialog that already ended during start() is never shown.
    if (ended()) return;
    // Application-modal, so no other window takes input while this one runs.
    widget_->setWindowModality(Qt::ApplicationModal);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    if (QWidget* focused = controlWidget(focus())) focused->setFocus(Qt::OtherFocusReason);
    QEventLoop loop;
    // loop_ points at this stack loop only while exec runs, so that dialogEnded can quit it. It is
    // cleared afterwards so that a later end finds no loop.
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

}  // namespace selvane::ui::qt
