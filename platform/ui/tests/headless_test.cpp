/*
 * Tests the headless back end. A HeadlessUi holds a queue of expected message boxes, dialogs and
 * file or folder choices and matches it in order against what the program shows; each mismatch
 * throws UnexpectedUi, whose text names what was shown. An inDialog script runs against a
 * DialogDriver while its dialog is modal and acts on controls through the same Window the program
 * uses, while TestDialog records the events, closes, help presses and system-menu choices it
 * receives. The control tests check the shared state rules: character limits, sorted lists, radio
 * groups, selections kept through removals, report rows sorted by their data, tab stops and
 * progress ranges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "selvane/ui/headless.h"
#include "test_dialog.h"

namespace selvane::ui {
namespace {

using testing::Received;
using testing::TestDialog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs `act` inside a dialog with these controls, ended afterwards with OK.
void inControls(std::vector<ControlSpec> controls, const std::function<void(DialogDriver&, TestDialog&)>& act,
                std::function<void(Window&)> init = {}) {
    // Installs a headless back end for this helper only; the scope test below shows the previous
    // back end comes back when it goes.
    ScopedHeadlessUi ui;
    TestDialog dialog("Controls", std::move(controls));
    dialog.init = std::move(init);
    // The script runs while runModal shows the dialog. It is ended with kIdOk unless the script
    // already ended it, because a dialog left open fails with "still open".
    ui->inDialog("Controls", [&](DialogDriver& d) {
        act(d, dialog);
        if (!d.ended()) d.window().endDialog(kIdOk);
    });
    current().runModal(dialog);
    // Every queued expectation must have been used by the end.
    EXPECT_EQ(ui->pending(), 0u);
}

// Returns the UnexpectedUi message, or "(no failure)" when nothing was thrown, so a HasSubstr
// check on it fails visibly. Exceptions of any other type pass through.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const UnexpectedUi& error) {
        return error.what();
    }
    return "(no failure)";
}

// ---------------------------------------------------------------- boxes and order

TEST(HeadlessUi, RecordsEveryBoxWithItsAnswerInOrder) {
    ScopedHeadlessUi ui;
    TestDialog owner("Selvane");
    // Expectations are consumed in the order things are shown: the dialog first, then the box
    // shown from inside its script.
    ui->inDialog("Selvane", [](DialogDriver& d) {
        EXPECT_EQ(current().messageBox("Do you want to save the contact?", "Selvane", Buttons::YesNoCancel,
                                       Icon::Question, &d.window()),
                  kAnswerNo);
        d.window().endDialog(kIdOk);
    });
    // The second argument must appear in the box's text. Both answers are queued after the dialog,
    // so the first serves the box inside the dialog and the second the box shown after it.
    ui->answer(kAnswerNo, "save the contact");
    ui->answer(kAnswerOk);
    EXPECT_EQ(current().runModal(owner), kIdOk);
    // A box given no owner window is recorded with an empty owner caption, as checked below.
    EXPECT_EQ(current().messageBox("Done", "Tobrin", Buttons::Ok, Icon::Error), kAnswerOk);

    ASSERT_EQ(ui->messageBoxes().size(), 2u);
    const MessageBoxRecord& first = ui->messageBoxes()[0];
    EXPECT_EQ(first.text, "Do you want to save the contact?");
    EXPECT_EQ(first.caption, "Selvane");
    EXPECT_EQ(first.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.ownerCaption, "Selvane");
    EXPECT_EQ(first.answer, kAnswerNo);
    EXPECT_EQ(ui->messageBoxes()[1].ownerCaption, "");
    EXPECT_EQ(ui->messageBoxes()[1].icon, Icon::Error);
    EXPECT_EQ(ui->pending(), 0u);
}

TEST(HeadlessUi, UnexpectedEventsFailWithWhatWasShown) {
    struct Case {
        const char* name;
        std::function<void(HeadlessUi&)> expect;
        std::function<void()> show;
        const char* mentions;
    };
    // Each case queues its expectations, shows something that does not fit them, and names a text
    // the failure message has to contain.
    const Case cases[] = {
        {"box with nothing expected", [](HeadlessUi&) {},
         [] { current().messageBox("Please enter a password", "Selvane", Buttons::Ok, Icon::Error); },
         "Please enter a password"},
        {"box where a dialog was expected", [](HeadlessUi& ui) { ui.inDialog("Selvane", {}); },
         [] { current().messageBox("Oops", "Selvane", Buttons::Ok, Icon::Error); }, "the dialog \"Selvane\""},
        {"box text differs", [](HeadlessUi& ui) { ui.answer(kAnswerOk, "match"); },
         [] { current().messageBox("The two passwords differ.", "Selvane", Buttons::Ok, Icon::Error); },
         "The two passwords differ."},
        {"answer is not a button", [](HeadlessUi& ui) { ui.answer(kAnswerYes); },
         [] { current().messageBox("Done", "Selvane", Buttons::Ok, Icon::None); }, "cannot answer Yes"},
        {"dialog with nothing expected", [](HeadlessUi&) {},
         [] {
             TestDialog dialog("Selvane - Address Book");
             current().runModal(dialog);
         },
         "Selvane - Address Book"},
        {"dialog with another caption", [](HeadlessUi& ui) { ui.inDialog("Selvane - Send Tobrin", {}); },
         [] {
             TestDialog dialog("Selvane - Address Book");
             current().runModal(dialog);
         },
         "expected the dialog \"Selvane - Send Tobrin\""},
        {"dialog left open", [](HeadlessUi& ui) { ui.inDialog("Selvane", [](DialogDriver&) {}); },
         [] {
             TestDialog dialog("Selvane");
             current().runModal(dialog);
         },
         "still open"},
        {"file dialog where a box was expected", [](HeadlessUi& ui) { ui.answer(kAnswerOk); },
         [] {
             OpenFileRequest request{"Import"};
             current().openFiles(request);
         },
         "open-file dialog \"Import\""},
    };
    // A fresh back end per case keeps leftover expectations of one case from affecting the next.
    for (const Case& c : cases) {
        ScopedHeadlessUi ui;
        c.expect(*ui);
        EXPECT_THAT(failureOf(c.show), HasSubstr(c.mentions)) << c.name;
    }
}

TEST(HeadlessUi, DialogsNestAndBoxesDuringInitComeFirst) {
    ScopedHeadlessUi ui;
    TestDialog inner("Selvane - Address Book", {{1, ControlKind::Button, "&Close", {}}});
    // The value passed to endDialog becomes the result that runModal returns for the inner dialog.
    inner.command = [](TestDialog& self, int id, Event, int) {
        if (id == 1) self.window().endDialog(7);
    };
    // Created with an empty caption; the caption set during init is the one the "Selvane"
    // expectation is matched against.
    TestDialog outer("", {{10, ControlKind::Button, "&Address Book", {}}});
    int innerResult = 0;
    outer.init = [](Window& w) {
        // The caption is given while initialising; a box shown then precedes the dialog.
        current().messageBox("Error initializing MAPI", "Selvane", Buttons::Ok, Icon::Error);
        w.setCaption("Selvane");
    };
    outer.command = [&](TestDialog& self, int id, Event, int) {
        if (id != 10) return;
        self.window().setWindowVisible(false);
        EXPECT_FALSE(self.window().isWindowVisible());
        innerResult = current().runModal(inner, &self.window());
        self.window().setWindowVisible(true);
    };
    // The queue order is the order of showing: the box from init, then the outer dialog, then the
    // inner dialog opened from the outer one's command handler.
    ui->answer(kAnswerOk, "MAPI")
        .inDialog("Selvane",
                  [](DialogDriver& d) {
                      // The click runs the outer command handler, which runs the inner dialog
                      // modally inside this script; the inner script runs before the click
                      // returns.
                      d.click(10);  // opens the inner dialog, which takes the next expectation
                      // Pressing the close box ends the outer dialog with kIdCancel, which
                      // runModal returns.
                      d.pressCloseBox();
                  })
        .inDialog("Selvane - Address Book", [](DialogDriver& d) { d.click(1); });
    EXPECT_EQ(current().runModal(outer), kIdCancel);
    EXPECT_EQ(innerResult, 7);
    EXPECT_THAT(ui->dialogsShown(), ElementsAre("Selvane", "Selvane - Address Book"));
    // Both dialogs are destroyed after their runs, and the outer one no longer holds a window.
    EXPECT_TRUE(inner.destroyed);
    EXPECT_TRUE(outer.destroyed);
    EXPECT_FALSE(outer.hasWindow());
    EXPECT_EQ(ui->pending(), 0u);
}

TEST(HeadlessUi, DialogEndedWhileInitialisingIsNotShown) {
    ScopedHeadlessUi ui;
    TestDialog dialog("Quick");
    // A dialog ended during init is never shown, so it consumes no expectation and none needs to
    // be queued.
    dialog.init = [](Window& w) { w.endDialog(kIdOk); };
    EXPECT_EQ(current().runModal(dialog), kIdOk);
    EXPECT_TRUE(ui->dialogsShown().empty());
}

TEST(HeadlessUi, CloseEscapeHelpAndSystemMenu) {
    ScopedHeadlessUi ui;
    TestDialog dialog("Selvane");
    dialog.layout.systemMenuItems = {{100, "&About Selvane"}};
    // The close handler decides whether a close goes ahead: Escape is refused and the close box
    // accepted. Both reasons are still recorded in closes.
    dialog.close = [](CloseReason reason) { return reason == CloseReason::CloseBox; };
    ui->inDialog("Selvane", [](DialogDriver& d) {
        d.pressEscape();
        EXPECT_FALSE(d.ended());
        d.pressF1();
        d.chooseSystemMenu(100);
        // Only ids listed in systemMenuItems can be chosen.
        EXPECT_THAT(failureOf([&] { d.chooseSystemMenu(101); }), HasSubstr("no item 101"));
        d.pressCloseBox();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.result(), kIdCancel);
        // Once a dialog has ended, further user actions on it fail.
        EXPECT_THAT(failureOf([&] { d.pressF1(); }), HasSubstr("after it has ended"));
    });
    EXPECT_EQ(current().runModal(dialog), kIdCancel);
    EXPECT_THAT(dialog.closes, ElementsAre(CloseReason::Escape, CloseReason::CloseBox));
    EXPECT_EQ(dialog.helps, 1);
    EXPECT_THAT(dialog.systemMenu, ElementsAre(100));
}

TEST(HeadlessUi, FileAndFolderChoicesAndServices) {
    ScopedHeadlessUi ui;
    // The second argument sets the filter index reported back in the request. An empty list or an
    // empty folder cancels; the folder's trailing slash is dropped when returned.
    ui->chooseFiles({"/a/one.pdf", "/a/two.doc"}, 2).chooseFiles({}).chooseFolder("/home/x/").chooseFolder("");
    // Serves the third open-file request, which asks for a single file; given two paths, it fails
    // with a message mentioning single-file.
    ui->chooseFiles({"/a", "/b"});

    OpenFileRequest request{"Add Files", "PDF|*.pdf|Word|*.doc||", 5, "", "", true};
    auto chosen = current().openFiles(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_THAT(*chosen, ElementsAre("/a/one.pdf", "/a/two.doc"));
    EXPECT_EQ(request.filterIndex, 2);
    request.filterIndex = 4;
    EXPECT_FALSE(current().openFiles(request).has_value());
    EXPECT_EQ(request.filterIndex, 4) << "a cancelled dialog leaves the filter choice";
    EXPECT_EQ(current().browseFolder({"Pick a Folder to Encrypt"}), std::optional<std::string>("/home/x"));
    EXPECT_FALSE(current().browseFolder({"Pick an Output Folder"}).has_value());
    OpenFileRequest single{"Import"};
    EXPECT_THAT(failureOf([&] { current().openFiles(single); }), HasSubstr("single-file"));

    // The failed single-file request is still recorded, giving three.
    ASSERT_EQ(ui->openFileRequests().size(), 3u);
    EXPECT_EQ(ui->openFileRequests()[0].filter, "PDF|*.pdf|Word|*.doc||");
    EXPECT_EQ(ui->folderRequests()[1].title, "Pick an Output Folder");

    {
        // Wait cursors nest: the depth counts the ones alive and drops back to zero when both go
        // out of scope.
        WaitCursor outer;
        WaitCursor inner;
        EXPECT_EQ(ui->waitCursorDepth(), 2);
    }
    EXPECT_EQ(ui->waitCursorDepth(), 0);
    current().pumpMessages();
    EXPECT_EQ(ui->pumpCount(), 1);
}

TEST(HeadlessUi, ScopedUiPutsThePreviousBackBack) {
    ScopedHeadlessUi outer;
    Ui* outerUi = &current();
    {
        ScopedHeadlessUi inner;
        // The inner scope installs its own back end while it lasts.
        EXPECT_NE(&current(), outerUi);
    }
    EXPECT_EQ(&current(), outerUi);
}

// ---------------------------------------------------------------- control state

TEST(HeadlessControls, EditTypingHonoursLimitsReadOnlyAndEvents) {
    inControls(
        {{1, ControlKind::Edit, "", {}}, {2, ControlKind::Edit, "fixed", {}, kReadOnly},
         {3, ControlKind::Edit, "", {}, kMasked}},
        [](DialogDriver& d, TestDialog& dialog) {
            Window& w = d.window();
            // The limit counts characters, so typing four two-byte characters keeps three of them,
            // six bytes.
            w.setLimit(1, 3);
            d.type(1, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");  // four two-byte characters
            EXPECT_EQ(w.text(1), "\xC3\xA4\xC3\xB6\xC3\xBC") << "the limit counts characters, not bytes";
            // The limit applies only to typing; text set by the program is stored whole.
            w.setText(1, "longer than three");
            EXPECT_EQ(w.text(1), "longer than three") << "the program may set any text";
            // A read-only edit refuses typing; the refused attempt dispatches no event.
            EXPECT_THAT(failureOf([&] { d.type(2, "x"); }), HasSubstr("read-only"));
            // A masked edit still stores and returns the plain text.
            d.type(3, "secret");
            EXPECT_EQ(w.text(3), "secret");
            EXPECT_EQ(w.focus(), 3) << "acting on a control focuses it";
            // Only the two successful typings reach the dialog, each as TextChanged with parameter
            // 0.
            EXPECT_THAT(dialog.events,
                        ElementsAre(Received{1, Event::TextChanged, 0}, Received{3, Event::TextChanged, 0}));
        });
}

TEST(HeadlessControls, ActingOnMissingDisabledOrHiddenControlsFails) {
    inControls({{1, ControlKind::Button, "&Remove", {}, kDisabled}, {2, ControlKind::Button, "Go", {}, kHidden},
                {3, ControlKind::Static, "Label", {}}},
               [](DialogDriver& d, TestDialog& dialog) {
                   Window& w = d.window();
                   EXPECT_THAT(failureOf([&] { d.click(1); }), HasSubstr("disabled control 1"));
                   EXPECT_THAT(failureOf([&] { d.click(2); }), HasSubstr("hidden control 2"));
                   EXPECT_THAT(failureOf([&] { d.click(99); }), HasSubstr("no control 99"));
                   // A static control cannot be clicked, and the message says so.
                   EXPECT_THAT(failureOf([&] { d.click(3); }), HasSubstr("not possible"));
                   // The program's Window calls fail on unknown ids as well, not only the user's
                   // actions.
                   EXPECT_THAT(failureOf([&] { w.setText(42, "x"); }), HasSubstr("no control 42"));
                   // Once enabled and shown, the same controls accept clicks and report them.
                   w.setEnabled(1, true);
                   w.setVisible(2, true);
                   d.click(1);
                   d.click(2);
                   EXPECT_THAT(dialog.events,
                               ElementsAre(Received{1, Event::Clicked, 0}, Received{2, Event::Clicked, 0}));
               });
}

TEST(HeadlessControls, FocusStartsOnFirstActiveControlAndLeavesDisabledOnes) {
    // The label with id 0 is not a control, and control 1 is disabled, so focus starts on control
    // 2.
    inControls({{0, ControlKind::Static, "&Name:", {}}, {1, ControlKind::Edit, "", {}, kDisabled},
                {2, ControlKind::Edit, "", {}}, {3, ControlKind::Button, "OK", {}}},
               [](DialogDriver& d, TestDialog&) {
                   Window& w = d.window();
                   EXPECT_EQ(w.focus(), 2);
                   w.setFocus(3);
                   EXPECT_EQ(w.focus(), 3);
                   // Hiding the focused control leaves focus at 0, on no control.
                   w.setVisible(3, false);
                   EXPECT_EQ(w.focus(), 0);
               });
}

TEST(HeadlessControls, CheckBoxesToggleAndRadiosKeepTheirGroup) {
    // kGroupStart begins a radio group that runs until the next group start, so 10 and 11 form one
    // group and 20 and 21 another.
    inControls({{1, ControlKind::CheckBox, "Include Sub-folders", {}, kChecked},
                {10, ControlKind::Radio, "A", {}, kGroupStart | kChecked},
                {11, ControlKind::Radio, "B", {}},
                {20, ControlKind::Radio, "X", {}, kGroupStart | kChecked},
                {21, ControlKind::Radio, "Y", {}}},
               [](DialogDriver& d, TestDialog&) {
                   Window& w = d.window();
                   EXPECT_TRUE(w.isChecked(1));
                   d.click(1);
                   EXPECT_FALSE(w.isChecked(1));
                   d.click(11);
                   EXPECT_TRUE(w.isChecked(11));
                   EXPECT_FALSE(w.isChecked(10));
                   EXPECT_TRUE(w.isChecked(20)) << "another group is untouched";
                   // Clicking a radio that is already checked leaves it checked.
                   d.click(11);
                   EXPECT_TRUE(w.isChecked(11)) << "clicking a checked radio keeps it checked";
                   // A check set by the program also unchecks the other radios of its group.
                   w.setChecked(21, true);
                   EXPECT_FALSE(w.isChecked(20));
               });
}

TEST(HeadlessControls, SortedListsPlaceTextsWithoutRegardToCase) {
    inControls({{1, ControlKind::ListBox, "", {}, kSorted}, {2, ControlKind::DropDownList, "", {}}},
               [](DialogDriver& d, TestDialog&) {
                   Window& w = d.window();
                   std::vector<int> places;
                   // Each text goes after every entry not greater than it, ignoring case. "apple"
                   // lands after "Apple" at 1, and "Banana" after "banana" at 3, since equal
                   // entries keep the order they arrived in.
                   for (const char* text : {"banana", "Apple", "cherry", "apple", "Banana"})
                       places.push_back(w.addItem(1, text));
                   EXPECT_THAT(places, ElementsAre(0, 0, 2, 1, 3));
                   std::vector<std::string> order;
                   for (int i = 0; i < w.itemCount(1); ++i) order.push_back(w.itemText(1, i));
                   EXPECT_THAT(order, ElementsAre("Apple", "apple", "banana", "Banana", "cherry"));
                   // findItem matches the exact text, case included, unlike the sorting.
                   EXPECT_EQ(w.findItem(1, "APPLE"), -1) << "finding is exact";
                   EXPECT_EQ(w.findItem(1, "apple"), 1);
                   // An unsorted drop-down keeps the order given.
                   for (const char* text : {"Home", "Office", "Laptop", "Other"}) w.addItem(2, text);
                   EXPECT_EQ(w.itemText(2, 2), "Laptop");
                   EXPECT_EQ(w.currentIndex(2), -1);
                   // Choosing by text sets both the current index and the drop-down's text.
                   d.choose(2, std::string_view("Other"));
                   EXPECT_EQ(w.currentIndex(2), 3);
                   EXPECT_EQ(w.text(2), "Other");
                   // A text not in the list fails naming it; an index past the end fails naming
                   // the index.
                   EXPECT_THAT(failureOf([&] { d.choose(2, std::string_view("Garage")); }), HasSubstr("Garage"));
                   EXPECT_THAT(failureOf([&] { d.choose(2, 4); }), HasSubstr("no item 4"));
                   // Removing an entry before the choice shifts it from 3 to 2; removing the
                   // chosen entry clears the choice to -1.
                   w.removeItem(2, 0);
                   EXPECT_EQ(w.currentIndex(2), 2) << "the choice follows its entry";
                   w.removeItem(2, 2);
                   EXPECT_EQ(w.currentIndex(2), -1);
               });
}

TEST(HeadlessControls, MultiSelectListsKeepSelectionsThroughRemovals) {
    inControls({{1, ControlKind::ListBox, "", {}, kMultiSelect}, {2, ControlKind::ListBox, "", {}}},
               [](DialogDriver& d, TestDialog& dialog) {
                   Window& w = d.window();
                   for (const char* text : {"a", "b", "c", "d"}) {
                       w.addItem(1, text);
                       w.addItem(2, text);
                   }
                   // Indices may be given in any order; selectedIndices returns them ascending.
                   d.selectRows(1, {3, 1});
                   EXPECT_THAT(w.selectedIndices(1), ElementsAre(1, 3));
                   // Removing entry 0 shifts the selected entries 1 and 3 down to 0 and 2.
                   w.removeItem(1, 0);
                   EXPECT_THAT(w.selectedIndices(1), ElementsAre(0, 2));
                   w.setItemSelected(1, 0, false);
                   EXPECT_THAT(w.selectedIndices(1), ElementsAre(2));
                   // A single-selection list refuses two indices, and an index past the end fails.
                   EXPECT_THAT(failureOf([&] { d.selectRows(2, {0, 1}); }), HasSubstr("single-selection"));
                   EXPECT_THAT(failureOf([&] { d.selectRows(1, {7}); }), HasSubstr("no row 7"));
                   d.selectRows(2, {1});
                   EXPECT_THAT(w.selectedIndices(2), ElementsAre(1));
                   // An empty selection clears the current index of a single-selection list.
                   d.selectRows(2, {});
                   EXPECT_EQ(w.currentIndex(2), -1);
                   w.setHorizontalExtent(1, 120);
                   EXPECT_EQ(w.horizontalExtent(1), 120);
                   // A double click passes the row as the event parameter.
                   d.doubleClick(2, 3);
                   EXPECT_EQ(dialog.events.back(), (Received{2, Event::DoubleClicked, 3}));
                   // Clearing the items drops their selections too.
                   w.clearItems(1);
                   EXPECT_EQ(w.itemCount(1), 0);
                   EXPECT_TRUE(w.selectedIndices(1).empty());
               });
}

struct Contact {
    std::string first, last;
};

TEST(HeadlessControls, ReportRowsCarryDataSortAndSelect) {
    inControls({{1, ControlKind::ReportList, "", {}, kSorted | kMultiSelect | kFullRowSelect},
                {2, ControlKind::ReportList, "", {}}},
               [](DialogDriver& d, TestDialog& dialog) {
                   Window& w = d.window();
                   // With kSorted, each row is placed by its first cell wherever it is inserted,
                   // so inserting all three at 0 yields Ada, chen, maria.
                   w.setColumns(1, {{"First Name", 70}, {"Last Name", 70}});
                   for (const Contact& c : {Contact{"maria", "Lopez"}, Contact{"Ada", "Byron"}, Contact{"chen", "Wei"}})
                       w.insertRow(1, 0, {c.first, c.last}, c);
                   ASSERT_EQ(w.rowCount(1), 3);
                   EXPECT_EQ(w.cellText(1, 0, 0), "Ada");
                   EXPECT_EQ(w.cellText(1, 2, 1), "Lopez");
                   EXPECT_EQ(std::any_cast<const Contact&>(w.rowData(1, 1)).last, "Wei");
                   // An out-of-range row gives an empty std::any, and a column past the row's
                   // cells gives an empty text.
                   EXPECT_FALSE(w.rowData(1, 9).has_value());
                   EXPECT_EQ(w.cellText(1, 0, 5), "");

                   // Selects the rows for Ada and maria.
                   d.selectRows(1, {2, 0});
                   EXPECT_THAT(w.selectedRows(1), ElementsAre(0, 2));
                   d.clickHeader(1, 1);
                   EXPECT_EQ(dialog.events.back(), (Received{1, Event::HeaderClicked, 1}));
                   // Only columns 0 and 1 were set, so column 2 fails.
                   EXPECT_THAT(failureOf([&] { d.clickHeader(1, 2); }), HasSubstr("no column 2"));
                   // Descending by last name; selection travels with its rows.
                   w.sortRows(1, [](const std::any& a, const std::any& b) {
                       return -std::any_cast<const Contact&>(a).last.compare(std::any_cast<const Contact&>(b).last);
                   });
                   EXPECT_EQ(w.cellText(1, 0, 1), "Wei");
                   EXPECT_EQ(w.cellText(1, 2, 1), "Byron");
                   EXPECT_THAT(w.selectedRows(1), ElementsAre(1, 2));
                   // Removing the Lopez row leaves Byron's selection, now at row 1.
                   w.removeRow(1, 1);
                   EXPECT_THAT(w.selectedRows(1), ElementsAre(1));

                   // Unsorted: rows go where they are put; a single-selection list keeps one.
                   w.insertRow(2, 0, {"b"}, 2);
                   w.insertRow(2, 0, {"a"}, 1);
                   w.insertRow(2, 99, {"c"}, 3);
                   EXPECT_EQ(w.cellText(2, 0, 0), "a");
                   EXPECT_EQ(w.cellText(2, 2, 0), "c");
                   // A single-selection report list keeps one selected row, so selecting row 2
                   // deselects row 0.
                   w.setRowSelected(2, 0, true);
                   w.setRowSelected(2, 2, true);
                   EXPECT_THAT(w.selectedRows(2), ElementsAre(2));
                   w.clearRows(2);
                   EXPECT_EQ(w.rowCount(2), 0);
               });
}

TEST(HeadlessControls, CheckListItemsAndTabStops) {
    inControls({{1, ControlKind::CheckListBox, "", {}}}, [](DialogDriver& d, TestDialog& dialog) {
        Window& w = d.window();
        w.addItem(1, "bob@example.org\tBob");
        w.addItem(1, "eve@example.org\tEve");
        // Toggling an item passes its index as the CheckChanged parameter; a second toggle clears
        // it again.
        d.toggleItem(1, 1);
        EXPECT_TRUE(w.isItemChecked(1, 1));
        EXPECT_FALSE(w.isItemChecked(1, 0));
        EXPECT_EQ(dialog.events.back(), (Received{1, Event::CheckChanged, 1}));
        d.toggleItem(1, 1);
        EXPECT_FALSE(w.isItemChecked(1, 1));
        w.setItemChecked(1, 0, true);
        EXPECT_TRUE(w.isItemChecked(1, 0));
        EXPECT_EQ(w.itemText(1, 0), "bob@example.org\tBob") << "the stored text keeps its tabs";

        struct StopCase {
            std::vector<int> stops;
            bool accepted;
        };
        // Each case follows tabStopsAcceptable: strictly increasing and not negative, an empty
        // list included.
        const StopCase cases[] = {{{}, true}, {{10}, true}, {{0, 10, 25}, true},
                                  {{10, 10}, false}, {{20, 10}, false}, {{-1}, false}};
        for (const auto& c : cases) EXPECT_EQ(w.setTabStops(1, c.stops), c.accepted) << ::testing::PrintToString(c.stops);
    });
}

TEST(HeadlessControls, ProgressStaysInItsRange) {
    inControls({{1, ControlKind::ProgressBar, "", {}}}, [](DialogDriver& d, TestDialog&) {
        Window& w = d.window();
        // Stepping moves by the step and stops at the top of the range, so four steps from 0 with
        // range 0 to 3 give 3.
        w.setRange(1, 0, 3);
        w.setStep(1, 1);
        w.stepIt(1);
        w.stepIt(1);
        EXPECT_EQ(w.position(1), 2);
        w.stepIt(1);
        w.stepIt(1);
        EXPECT_EQ(w.position(1), 3) << "stepping past the end stops there";
        // A position below the range is raised to its low end, and a new range moves the position
        // into it, from 0 to 10.
        w.setPosition(1, -5);
        EXPECT_EQ(w.position(1), 0);
        w.setRange(1, 10, 20);
        EXPECT_EQ(w.position(1), 10);
    });
}

TEST(HeadlessControls, StaticTextColourAndCaption) {
    inControls({{1, ControlKind::Static, "Please send Tobrin", {}, kNone, 0x800000}}, [](DialogDriver& d, TestDialog&) {
        Window& w = d.window();
        EXPECT_EQ(w.text(1), "Please send Tobrin");
        w.setTextColor(1, 0x000080);
        // An empty text can be set, and reads back empty.
        w.setText(1, "");
        EXPECT_EQ(w.text(1), "");
        w.setCaption("Selvane - Invitation");
        EXPECT_EQ(w.caption(), "Selvane - Invitation");
    });
}

}  // namespace
}  // namespace selvane::ui
