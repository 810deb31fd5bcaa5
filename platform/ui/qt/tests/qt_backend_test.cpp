/*
 * Checks the Qt backend against real widgets. The tests cover building controls from a template,
 * model changes reaching the widgets, and clicks and keys reaching the dialog's handlers inside a
 * real modal loop. They also cover message box answers, report list events, check list tab stops,
 * snapshot pictures, conversion of file name filters, and script mode run as a separate process.
 * Tests that build a QtWindow directly call start() before using it and detach() at the end. Tests
 * that go through QtUi queue their actions with whenModal() before the blocking call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <any>
#include <functional>

#include "gallery/gallery_dialog.h"
#include "qt/qt_ui.h"
#include "qt/qt_window.h"
#include "qt/snapshots.h"
#include "qt/tabbed_check_delegate.h"
#include "test_dialog.h"

namespace selvane::ui::qt {
namespace {

using ::testing::ElementsAre;
using testing::Received;
using testing::TestDialog;
namespace g = gallery;

// One QApplication serves the whole process; it is made on first use and never deleted. argc and
// argv are static because Qt requires them to stay valid for the application's lifetime.
QApplication& application() {
    static int argc = 1;
    static char name[] = "selvane_ui_qt_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

class QtBackend : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    // Runs `act` on the active modal window as soon as the event loop runs.
    static void whenModal(std::function<void(QWidget*)> act) {
        // runModal() and messageBox() block until the dialog ends, so the action is queued on a
        // zero-delay timer that fires once their event loop runs. ASSERT_NE inside the lambda only
        // leaves the lambda.
        QTimer::singleShot(0, [act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            act(modal);
        });
    }
};

template <typename T>
T* as(QtWindow& window, int id) {
    // Gives null when the control has no widget or one of another type, and records a failure
    // naming the control id.
    auto* widget = qobject_cast<T*>(window.controlWidget(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

TEST_F(QtBackend, BuildsEveryControlKindFromTheTemplate) {
    g::GalleryDialog dialog;
    DialogTemplate t = dialog.dialogTemplate();
    QtWindow window(dialog, t, nullptr);
    window.start();

    const DialogUnits& units = window.units();
    // The window size is the template's size in dialog units, converted with the window's own
    // units. The name field's geometry is the second template control's rectangle converted the
    // same way.
    EXPECT_EQ(window.widget()->size(), QSize(units.x(t.width), units.y(t.height)));
    EXPECT_EQ(window.widget()->windowTitle(), "Selvane - Control Gallery");
    EXPECT_EQ(window.controlWidget(g::kName)->geometry(), units.toPixels(t.controls[1].rect));

    EXPECT_EQ(as<QLineEdit>(window, g::kPassword)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(as<QLineEdit>(window, g::kPassword)->maxLength(), 16);
    EXPECT_TRUE(as<QLineEdit>(window, g::kFolderField)->isReadOnly());
    EXPECT_NE(as<QPlainTextEdit>(window, g::kNotes), nullptr);
    EXPECT_TRUE(as<QRadioButton>(window, g::kMail)->isChecked());
    EXPECT_TRUE(as<QCheckBox>(window, g::kSave)->isChecked());
    EXPECT_EQ(as<QComboBox>(window, g::kLocation)->count(), 4);
    EXPECT_EQ(as<QComboBox>(window, g::kLocation)->currentText(), "Home");
    // A closed drop-down must be less than 30 vertical dialog units high, whatever height the
    // template gives it.
    EXPECT_LT(window.controlWidget(g::kLocation)->height(), units.y(30)) << "closed drop-downs are one line high";

    auto* inputs = as<QListWidget>(window, g::kInputs);
    ASSERT_EQ(inputs->count(), 3);
    // The expected first item shows that the list's items are ordered without regard to case.
    EXPECT_EQ(inputs->item(0)->text(), "/home/user/Budget.doc") << "sorted without regard to case";
    EXPECT_EQ(inputs->selectionMode(), QAbstractItemView::ExtendedSelection);

    auto* people = as<QTableWidget>(window, g::kPeople);
    ASSERT_EQ(people->columnCount(), 3);
    EXPECT_EQ(people->horizontalHeaderItem(2)->text(), "Email");
    EXPECT_EQ(people->columnWidth(0), 70);
    EXPECT_EQ(people->rowCount(), 3);
    EXPECT_EQ(people->item(0, 0)->text(), "ada");
    EXPECT_TRUE(people->showGrid());
    EXPECT_TRUE(people->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(people->selectionBehavior(), QAbstractItemView::SelectRows);

    auto* checklist = as<QListWidget>(window, g::kChecklist);
    ASSERT_EQ(checklist->count(), 2);
    EXPECT_TRUE(checklist->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(as<QProgressBar>(window, g::kProgress)->maximum(), 5);
    EXPECT_EQ(as<QLabel>(window, g::kStatus)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(as<QPushButton>(window, kIdOk)->isDefault());
    EXPECT_FALSE(as<QPushButton>(window, kIdCancel)->isDefault());
    window.detach();
}

// Each setter goes through the window's model interface, and each check reads the Qt widget back.
TEST_F(QtBackend, ModelChangesReachTheWidgets) {
    g::GalleryDialog dialog;
    QtWindow window(dialog, dialog.dialogTemplate(), nullptr);
    window.start();
    window.setEnabled(g::kStep, false);
    window.setVisible(g::kFrame, false);
    window.setText(g::kName, "Chen");
    window.setChecked(g::kPickUp, true);
    window.setCurrentIndex(g::kLocation, 2);
    window.removeItem(g::kInputs, 0);
    window.setItemSelected(g::kInputs, 1, true);
    window.insertRow(g::kPeople, 0, {"Bea", "Kim", "bea@example.org"}, std::any(1));
    window.setRowSelected(g::kPeople, 1, true);
    window.setItemChecked(g::kChecklist, 1, true);
    window.stepIt(g::kProgress);
    window.setCaption("Renamed");

    EXPECT_FALSE(window.controlWidget(g::kStep)->isEnabled());
    EXPECT_TRUE(window.controlWidget(g::kFrame)->isHidden());
    EXPECT_EQ(as<QLineEdit>(window, g::kName)->text(), "Chen");
    EXPECT_TRUE(as<QRadioButton>(window, g::kPickUp)->isChecked());
    // Checking one radio button clears the other one in the same group.
    EXPECT_FALSE(as<QRadioButton>(window, g::kMail)->isChecked());
    EXPECT_EQ(as<QComboBox>(window, g::kLocation)->currentText(), "Laptop");
    auto* inputs = as<QListWidget>(window, g::kInputs);
    EXPECT_EQ(inputs->count(), 2);
    EXPECT_TRUE(inputs->item(1)->isSelected());
    auto* people = as<QTableWidget>(window, g::kPeople);
    // The row inserted at index 0 ends up at row 1 because the table keeps its rows sorted by the
    // first column.
    EXPECT_EQ(people->item(1, 0)->text(), "Bea") << "sorted by first name: ada, Bea, Chen, Maria";
    EXPECT_TRUE(people->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(as<QListWidget>(window, g::kChecklist)->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(as<QProgressBar>(window, g::kProgress)->value(), 1);
    EXPECT_EQ(window.widget()->windowTitle(), "Renamed");
    window.detach();
}

// A real modal run through QtUi. The limit of 5 set in init cuts an eight-letter typed word down
// to five letters. The first event must be the edit's text change and the last the OK click, which
// ends the dialog with kIdOk. After the loop, the dialog must have been destroyed.
TEST_F(QtBackend, ClicksAndTypingReachTheHandlersOfAModalDialog) {
    QtUi ui;
    TestDialog dialog("Selvane - Send Tobrin",
                      {{1001, ControlKind::Edit, "", {10, 10, 100, 12}},
                       {kIdOk, ControlKind::Button, "OK", {10, 30, 50, 14}, kDefault}});
    dialog.init = [](Window& w) { w.setLimit(1001, 5); };
    dialog.command = [](TestDialog& self, int id, Event, int) {
        if (id == kIdOk) self.window().endDialog(kIdOk);
    };
    std::string typed;
    whenModal([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        QTest::keyClicks(edit, "Lovelace");
        typed = edit->text().toStdString();
        QTest::mouseClick(modal->findChild<QPushButton*>(), Qt::LeftButton);
    });
    EXPECT_EQ(ui.runModal(dialog), kIdOk);
    EXPECT_EQ(typed, "Lovel") << "typing stops at the limit";
    ASSERT_FALSE(dialog.events.empty());
    EXPECT_EQ(dialog.events.back(), (Received{kIdOk, Event::Clicked, 0}));
    EXPECT_EQ(dialog.events.front(), (Received{1001, Event::TextChanged, 0}));
    EXPECT_TRUE(dialog.destroyed);
}

// The close handler accepts only CloseBox. Escape reaches it and is refused, so the window stays
// visible, while close() is accepted and the modal run returns kIdCancel. F1 must count one help
// request, and the context menu must offer the single system menu item, whose id 100 must reach
// the dialog.
TEST_F(QtBackend, EscapeCloseBoxF1AndTheSystemMenuGoToTheDialog) {
    QtUi ui;
    TestDialog dialog("Selvane", {{1, ControlKind::Button, "E&xit", {10, 10, 50, 14}}});
    dialog.layout.systemMenuItems = {{100, "&About Selvane"}};
    dialog.close = [](CloseReason reason) { return reason == CloseReason::CloseBox; };
    bool stillOpenAfterEscape = false;
    whenModal([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        stillOpenAfterEscape = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_F1);
        // Queued before the context menu event is sent, so it fires while that menu is open as the
        // active popup, then picks its only item with Return.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text(), "&About Selvane");
            menu->setActiveAction(menu->actions()[0]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), modal->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(modal, &event);
        modal->close();
    });
    EXPECT_EQ(ui.runModal(dialog), kIdCancel);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_THAT(dialog.closes, ElementsAre(CloseReason::Escape, CloseReason::CloseBox));
    EXPECT_EQ(dialog.helps, 1);
    EXPECT_THAT(dialog.systemMenu, ElementsAre(100));
}

// Each case pairs a button set and the button pressed with the answer runModal-style callers
// expect, and an icon with the QMessageBox icon that must be shown.
TEST_F(QtBackend, MessageBoxesReturnTheClassicAnswers) {
    struct Case {
        Buttons buttons;
        QMessageBox::StandardButton press;
        int answer;
        Icon icon;
        QMessageBox::Icon shown;
    };
    const Case cases[] = {
        {Buttons::Ok, QMessageBox::Ok, kAnswerOk, Icon::Error, QMessageBox::Critical},
        {Buttons::OkCancel, QMessageBox::Cancel, kAnswerCancel, Icon::Warning, QMessageBox::Warning},
        {Buttons::YesNo, QMessageBox::Yes, kAnswerYes, Icon::Question, QMessageBox::Question},
        {Buttons::YesNoCancel, QMessageBox::No, kAnswerNo, Icon::Information, QMessageBox::Information},
        {Buttons::YesNoCancel, QMessageBox::Cancel, kAnswerCancel, Icon::None, QMessageBox::NoIcon},
    };
    QtUi ui;
    for (const Case& c : cases) {
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            // Presses the standard button named by the case, which closes the box and gives
            // messageBox its answer.
            box->button(c.press)->click();
        });
        EXPECT_EQ(ui.messageBox("Do you want to save the contact?", "Selvane", c.buttons, c.icon), c.answer);
        EXPECT_EQ(text, "Do you want to save the contact?");
        EXPECT_EQ(caption, "Selvane");
        EXPECT_EQ(icon, c.shown);
    }
}

// The header click carries the column index (1). The click and double click on the second row
// carry that row's index (1). The row data stored as std::any must come back unchanged through
// rowData().
TEST_F(QtBackend, ReportListHeaderClicksAndUserSelectionCarryRowData) {
    TestDialog dialog("Report", {{7, ControlKind::ReportList, "", {5, 5, 190, 100},
                                  kMultiSelect | kFullRowSelect | kGridLines | kMovableHeaders}});
    dialog.init = [](Window& w) {
        w.setColumns(7, {{"First Name", 70}, {"Last Name", 70}});
        w.insertRow(7, 0, {"Ada", "Byron"}, std::string("id-ada"));
        w.insertRow(7, 1, {"Chen", "Wei"}, std::string("id-chen"));
    };
    QtWindow window(dialog, dialog.dialogTemplate(), nullptr);
    window.start();
    window.widget()->show();
    auto* table = as<QTableWidget>(window, 7);
    QHeaderView* header = table->horizontalHeader();
    // Clicks 10 pixels into the second header section, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 1)).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 1)).center());

    EXPECT_THAT(dialog.events, ::testing::Contains(Received{7, Event::HeaderClicked, 1}));
    EXPECT_THAT(dialog.events, ::testing::Contains(Received{7, Event::SelectionChanged, 1}));
    EXPECT_THAT(dialog.events, ::testing::Contains(Received{7, Event::DoubleClicked, 1}));
    ASSERT_THAT(window.selectedRows(7), ElementsAre(1));
    EXPECT_EQ(std::any_cast<std::string>(window.rowData(7, 1)), "id-chen");
    window.detach();
}

TEST_F(QtBackend, CheckListTogglesAndExpandsTabsAtItsStops) {
    TestDialog dialog("Checks", {{3, ControlKind::CheckListBox, "", {5, 5, 190, 60}}});
    dialog.init = [](Window& w) {
        w.addItem(3, "bob@example.org\tBob");
        EXPECT_TRUE(w.setTabStops(3, {20, 50}));
    };
    QtWindow window(dialog, dialog.dialogTemplate(), nullptr);
    window.start();
    auto* list = as<QListWidget>(window, 3);
    // Setting the check state directly fires the same item change a user's click does, which the
    // window must report as CheckChanged for item 0.
    list->item(0)->setCheckState(Qt::Checked);  // as the user's click does
    EXPECT_TRUE(window.isItemChecked(3, 0));
    EXPECT_EQ(dialog.events.back(), (Received{3, Event::CheckChanged, 0}));

    auto* delegate = dynamic_cast<TabbedCheckDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    int w = window.units().averageWidth;
    // Stops {20, 50} in dialog units become 20*w/4 and 50*w/4 pixels. The third stop repeats the
    // last gap of 30 units, which gives 80 units.
    EXPECT_EQ(delegate->stopPixels(0), 20 * w / 4);
    EXPECT_EQ(delegate->stopPixels(1), 50 * w / 4);
    EXPECT_EQ(delegate->stopPixels(2), 80 * w / 4) << "past the last stop the last gap repeats";
    QFontMetrics metrics(list->font());
    // A first column that already passes the first stop moves on to the second.
    QString first = "m";
    while (metrics.horizontalAdvance(first) <= delegate->stopPixels(0)) first += QLatin1Char('m');
    // The built string is just wider than the first stop but narrower than the second, so its tab
    // must jump to stop 1.
    ASSERT_LT(metrics.horizontalAdvance(first), delegate->stopPixels(1));
    EXPECT_EQ(delegate->expandedWidth(first + "\tx", metrics), delegate->stopPixels(1) + metrics.horizontalAdvance("x"));
    // A first column narrower than the first stop tabs to stop 0.
    EXPECT_EQ(delegate->expandedWidth("m\tx", metrics), delegate->stopPixels(0) + metrics.horizontalAdvance("x"));
    window.detach();
}

// The gallery window's first snapshot must be numbered 001 and named after its cleaned title. It
// must be taller than the window because of the drawn bar. Sampling every third pixel must find
// more than 10 colours.
TEST_F(QtBackend, SnapshotsArePngPicturesOfTheWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    g::GalleryDialog dialog;
    QtWindow window(dialog, dialog.dialogTemplate(), nullptr);
    window.start();
    window.widget()->show();
    Snapshots snapshots(folder.path());
    QString path = snapshots.take(window.widget());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith("001-Selvane_-_Control_Gallery.png"));
    QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), window.widget()->width());
    EXPECT_GT(picture.height(), window.widget()->height()) << "with a title bar drawn on top";
    // Not blank: the picture holds more than a couple of colours.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
    window.detach();
}

// Each "description|patterns" pair becomes "description (patterns)" with the ';' separators turned
// into spaces. A description that already ends with that parenthesised pattern list is kept as it
// is, and the trailing "||" adds nothing.
TEST(QtNameFilters, PatternsStayReadableForQt) {
    QStringList filters = nameFilters(parseFilterString(
        "Adobe Acrobat (*.pdf)|*.pdf|QRN AddressBook Files (*.QRNA,*.txt)|*.QRNA;*.txt|Everything|*||"));
    EXPECT_THAT(filters, ElementsAre("Adobe Acrobat (*.pdf)", "QRN AddressBook Files (*.QRNA,*.txt) (*.QRNA *.txt)",
                                     "Everything (*)"));
}

TEST(QtScriptMode, GalleryScriptDrivesRealWindowsAndLeavesPictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Runs the gallery tool as a shell command on the offscreen platform, so no display is needed.
    // It runs in script mode with snapshots written to the temporary folder, and its output is
    // thrown away.
    std::string command = "QT_QPA_PLATFORM=offscreen SELVANE_UI=qt-script SELVANE_UI_SCRIPT='" SELVANE_SOURCE_DIR
                          "/docs/ui-gallery/control-gallery.script' SELVANE_UI_SNAPSHOT_DIR='" +
                          folder.path().toStdString() + "' " SELVANE_BINARY_DIR "/tools/selvane_ui_gallery >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    QStringList pictures = QDir(folder.path()).entryList({"*.png"});
    EXPECT_TRUE(pictures.contains("001-Selvane_-_Control_Gallery.png")) << pictures.join(' ').toStdString();
    // The script must leave a picture whose name contains "Details" and one whose name ends in
    // "-box", besides the gallery's first picture.
    EXPECT_FALSE(QDir(folder.path()).entryList({"*Details*.png"}).isEmpty());
    EXPECT_FALSE(QDir(folder.path()).entryList({"*-box.png"}).isEmpty());
}

}  // namespace
}  // namespace selvane::ui::qt
