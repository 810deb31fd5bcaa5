// The job window as the user meets it: its first state, adding and removing
// inputs, moving and sorting contacts, the checks before a job runs, and the
// reset after it.
#include <gtest/gtest.h>

#include "job_window_fixture.h"
#include "selvane/addressbook/address_book_dialog.h"
#include "selvane/job/about_box.h"
#include "selvane/job/job_texts.h"
#include "selvane/platform/shell.h"

namespace selvane::job::testing {
namespace {

using ui::Icon;
using ui::kAnswerOk;

// Seeds three contacts whose first names sort differently with and without letter case (adam, Mia,
// Zoe versus Mia, Zoe, adam); adam alone is at Home, the others take the fixture's default Office,
// and the IDs a1, b2, c3 let a test see which record moved.
class JobWindow : public JobWindowTest {
protected:
    void SetUp() override {
        addContact("Zoe", "Zimmer", "zoe@example.org", "a1");
        addContact("adam", "Ant", "adam@example.org", "b2", "Home");
        addContact("Mia", "Moss", "mia@example.org", "c3");
    }
};

// Every check runs inside the handler queued for the window captioned Selvane; runWindow then
// shows the window, feeds it the queued steps and fails if any are left over.
TEST_F(JobWindow, OpensWithEveryControlInItsFirstState) {
    ui->inDialog("Selvane", [](Driver& d) {
        ui::Window& w = d.window();
        EXPECT_EQ(w.caption(), "Selvane");
        EXPECT_EQ(w.itemCount(Id::kInputs), 0);
        // Ten controls are usable at once, among them the Days list and the Use Password check box
        // that unlocks the password fields.
        for (int id : {Id::kAddFiles, Id::kAddFolder, Id::kToRecipients, Id::kToContacts, Id::kAddressBook,
                       Id::kEncrypt, Id::kEncryptAndSend, Id::kExit, Id::kDays, Id::kUsePassword})
            EXPECT_TRUE(w.isEnabled(id)) << id;
        // Remove waits for a selected input, and the output and password controls wait for their
        // check boxes, as the output and password test shows.
        for (int id : {Id::kRemove, Id::kOutputLabel, Id::kOutputFolder, Id::kBrowse, Id::kPasswordLabel,
                       Id::kPassword, Id::kConfirmLabel, Id::kConfirm, Id::kPasswordOnly})
            EXPECT_FALSE(w.isEnabled(id)) << id;
        // Include Subfolders starts on, while the four check boxes below start off.
        EXPECT_TRUE(w.isChecked(Id::kIncludeSubfolders));
        for (int id : {Id::kDeleteOriginals, Id::kSelectOutput, Id::kUsePassword, Id::kPasswordOnly})
            EXPECT_FALSE(w.isChecked(id)) << id;
        for (int id : {Id::kProgress, Id::kProgressFrame, Id::kStatus}) EXPECT_FALSE(w.isVisible(id)) << id;
        // Sixteen choices: index 0 is the singular "1 Day", index 7 is "10 Days", and the last,
        // index 15, is "Perpetual" and is preselected.
        ASSERT_EQ(w.itemCount(Id::kDays), 16);
        EXPECT_EQ(w.itemText(Id::kDays, 0), "1 Day");
        EXPECT_EQ(w.itemText(Id::kDays, 7), "10 Days");
        EXPECT_EQ(w.currentIndex(Id::kDays), 15);
        EXPECT_EQ(w.text(Id::kDays), "Perpetual");
        // Rows in first-name order, letter case aside; the Computer ID travels unseen.
        EXPECT_EQ(firstNames(d, Id::kContacts), (std::vector<std::string>{"adam", "Mia", "Zoe"}));
        // Column 2 holds the e-mail and column 3 the location; row 0 is adam, the one contact
        // added with Home.
        EXPECT_EQ(w.cellText(Id::kContacts, 0, 2), "adam@example.org");
        EXPECT_EQ(w.cellText(Id::kContacts, 0, 3), "Home");
        EXPECT_EQ(w.rowCount(Id::kRecipients), 0);
        // Passwords stop at 16 characters.
        d.click(Id::kUsePassword);
        d.type(Id::kPassword, "12345678901234567890");
        EXPECT_EQ(w.text(Id::kPassword), "1234567890123456");
        // Escape leaves the window open; Exit closes it.
        d.pressEscape();
        EXPECT_FALSE(d.ended());
        d.click(Id::kExit);
        EXPECT_TRUE(d.ended());
    });
    runWindow();
    EXPECT_TRUE(ui->messageBoxes().empty());
}

// The system menu gains exactly one item, and choosing it opens the About box, which the second
// queued handler checks and closes with OK.
TEST_F(JobWindow, ColumnsAndAboutBox) {
    ui->inDialog("Selvane", [](Driver& d) {
        const auto& t = d.dialogTemplate();
        ASSERT_EQ(t.systemMenuItems.size(), 1u);
        EXPECT_EQ(t.systemMenuItems[0].second, "&About Selvane");
        // Column 1 of the contacts list is the last name: Ant for adam in row 0.
        EXPECT_EQ(d.window().cellText(Id::kContacts, 0, 1), "Ant");
        d.chooseSystemMenu(CEncryptJobDialog::kAboutItem);
        d.click(Id::kExit);
    });
    ui->inDialog("About Selvane", [](Driver& d) {
        EXPECT_EQ(d.window().text(CAboutDialog::kProductName), "Selvane");
        EXPECT_EQ(d.window().text(CAboutDialog::kVersion), "Version 3.8.4.1");
        d.click(ui::kIdOk);
    });
    runWindow();
}

// The shell's opener is swapped for a recording program that writes each call to the file named by
// SELVANE_RECORD_FILE, so F1 can be checked without opening a viewer.
TEST_F(JobWindow, F1OpensTheTutorialFromTheProgramFolder) {
    const std::string record = scratch.File("opener.record");
    pt::ScopedEnv recordFile("SELVANE_RECORD_FILE", record);
    platform::shell::SetOpenerOverride(std::string(SELVANE_RECORDING_OPENER));
    ui->inDialog("Selvane", [](Driver& d) {
        d.pressF1();
        d.click(Id::kExit);
    });
    runWindow();
    // Cleared after the run so no later test reaches the recording opener.
    platform::shell::SetOpenerOverride(std::nullopt);
    const auto calls = pt::ReadCallRecords(record);
    ASSERT_EQ(calls.size(), 1u);
    std::string joined;
    // All arguments are joined, one per line, with a missing value as an empty line, so the path
    // is found whichever argument carries it.
    for (const auto& value : calls[0].Values("arg")) joined += value.value_or("") + "\n";
    EXPECT_NE(joined.find(std::string(SELVANE_BINARY_DIR) + "/tests/SelvaneTutorial.pdf"), std::string::npos)
        << joined;
}

TEST_F(JobWindow, AddFilesRefusesContainersAndDuplicatesAndRemembersTheFileType) {
    const std::string a = makeFile("a.txt");
    // Upper-case .QRN does not count as a container, so this file is accepted beside a.txt; both
    // names have five characters.
    const std::string big = makeFile("B.QRN");
    // c.txt itself is plain, but being in folder old.qrn.d it is expected to draw the "already
    // Selv Locked" warning.
    const std::string inLockedFolder = makeFile("old.qrn.d/c.txt");
    const std::string locked = makeFile("d.doc.qrn");
    std::vector<std::string> items;
    int extent = 0;
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFiles);
        extent = d.window().horizontalExtent(Id::kInputs);
        d.click(Id::kAddFiles);
        items = inputsOf(d);
        d.click(Id::kExit);
    });
    // The first visit picks two files and leaves filter index 2; the second picks three files,
    // each refused, and each refusal is answered with OK in the order the warnings come: the file
    // in old.qrn.d, the repeated a, then d.doc.qrn.
    ui->chooseFiles({a, big}, 2)
        .chooseFiles({inLockedFolder, a, locked})
        .answer(kAnswerOk, "already Selv Locked")
        .answer(kAnswerOk, "has already been selected")
        .answer(kAnswerOk, "already Selv Locked");
    runWindow();
    EXPECT_EQ(items, (std::vector<std::string>{a, big}));
    // a and big have paths of the same length, so the expected six per character holds for either
    // entry.
    EXPECT_EQ(extent, 6 * static_cast<int>(a.size()));
    const auto& boxes = ui->messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "The selected file is already Selv Locked.");
    // A refused container warns, while the duplicate below comes with no icon under the window's
    // caption.
    EXPECT_EQ(boxes[0].icon, Icon::Warning);
    EXPECT_EQ(boxes[1].text, a + " has already been selected for encryption.");
    EXPECT_EQ(boxes[1].icon, Icon::None);
    EXPECT_EQ(boxes[1].caption, "Selvane");
    const auto& requests = ui->openFileRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].filter, std::string(text::kFileFilter));
    EXPECT_TRUE(requests[0].allowMultiple);
    EXPECT_EQ(requests[0].filterIndex, 5);
    EXPECT_EQ(requests[1].filterIndex, 2);  // the choice of the first visit
}

TEST_F(JobWindow, RemoveFollowsTheSelectionAndTheExtentOnlyGrows) {
    const std::string longName = makeFile("a-rather-long-file-name.txt");
    const std::string shortName = makeFile("s.txt");
    const std::string other = makeFile("o.txt");
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFiles);
        // The extent here is set by the long name, which Remove then takes away.
        const int extent = d.window().horizontalExtent(Id::kInputs);
        // Rows 0 and 2 are the long name and o.txt, leaving s.txt.
        d.selectRows(Id::kInputs, {0, 2});
        EXPECT_TRUE(d.window().isEnabled(Id::kRemove));
        d.click(Id::kRemove);
        EXPECT_EQ(inputsOf(d), (std::vector<std::string>{shortName}));
        // Removing clears the selection, so Remove turns off again until a row is chosen.
        EXPECT_FALSE(d.window().isEnabled(Id::kRemove));
        // The extent does not shrink even though the widest entry is gone.
        EXPECT_EQ(d.window().horizontalExtent(Id::kInputs), extent);
        d.selectRows(Id::kInputs, {0});
        EXPECT_TRUE(d.window().isEnabled(Id::kRemove));
        d.selectRows(Id::kInputs, {});
        EXPECT_FALSE(d.window().isEnabled(Id::kRemove));
        d.click(Id::kExit);
    });
    ui->chooseFiles({longName, shortName, other});
    runWindow();
}

TEST_F(JobWindow, AddFolderChecksFilesAndWarnsAboutContainers) {
    const std::string empty = folder("empty");
    makeFile("deep/sub/only.txt");
    // Folder entries are kept with a trailing "/", as deep already has.
    const std::string deep = scratch.path() + "/deep/";
    for (int i = 0; i < 10; ++i) makeFile("locked/f" + std::to_string(i) + ".qrn");
    const std::string locked = scratch.path() + "/locked";
    std::vector<std::string> items;
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kIncludeSubfolders);  // off: the check for files still looks everywhere
        d.click(Id::kAddFolder);          // empty: refused
        d.click(Id::kAddFolder);          // files only in a sub-folder: accepted
        d.click(Id::kAddFolder);          // the same again: refused
        d.click(Id::kAddFolder);          // ten containers: warned, accepted
        d.click(Id::kAddFolder);          // cancelled
        items = inputsOf(d);
        d.click(Id::kExit);
    });
    // One queued answer per message box: empty folder, repeated deep, and the container warning;
    // the last chooseFolder("") stands for a cancelled picker.
    ui->chooseFolder(empty)
        .answer(kAnswerOk, "Cannot Encrypt")
        .chooseFolder(deep)
        .chooseFolder(deep)
        .answer(kAnswerOk, "has already been selected")
        .chooseFolder(locked)
        .answer(kAnswerOk, "already been encrypted")
        .chooseFolder("");
    runWindow();
    // Only two entries: the empty folder and the second deep were refused, the cancel added
    // nothing, and locked gained a trailing "/".
    EXPECT_EQ(items, (std::vector<std::string>{deep, locked + "/"}));
    const auto& boxes = ui->messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Cannot Encrypt. Folder does not contain any files.");
    EXPECT_EQ(boxes[0].icon, Icon::Error);
    EXPECT_EQ(boxes[1].text, deep + " has already been selected for encryption.");
    // Counts all ten containers, then names only f0 to f6, one per line, and ends with "..." for
    // the other three.
    std::string expected =
        "This folder contains 10 file(s) that will not be encrypted because they have already been encrypted.\n\n";
    for (int i = 0; i < 7; ++i) expected += locked + "/f" + std::to_string(i) + ".qrn\n";
    expected += "...";
    EXPECT_EQ(boxes[2].text, expected);
    // Unlike the Error for an empty folder, this is a Warning and the folder is still added.
    EXPECT_EQ(boxes[2].icon, Icon::Warning);
    ASSERT_FALSE(ui->folderRequests().empty());
    EXPECT_EQ(ui->folderRequests()[0].title, "Pick a Folder to Encrypt");
}

TEST_F(JobWindow, ContactsMoveBothWaysInFirstNameOrder) {
    ui->inDialog("Selvane", [](Driver& d) {
        d.selectRows(Id::kContacts, {0, 2});  // adam, Zoe
        d.click(Id::kToRecipients);
        EXPECT_EQ(firstNames(d, Id::kContacts), (std::vector<std::string>{"Mia"}));
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"adam", "Zoe"}));
        d.doubleClick(Id::kContacts, 0);  // the row double-clicked is the one selected
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"adam", "Mia", "Zoe"}));
        EXPECT_EQ(d.window().rowCount(Id::kContacts), 0);
        d.selectRows(Id::kRecipients, {1});
        d.click(Id::kToContacts);
        EXPECT_EQ(firstNames(d, Id::kContacts), (std::vector<std::string>{"Mia"}));
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"adam", "Zoe"}));
        // The record travels whole, Computer ID included.
        const auto& moved = std::any_cast<const addressbook::ContactRecord&>(d.window().rowData(Id::kContacts, 0));
        EXPECT_EQ(moved.computerId.str(), "c3");
        d.click(Id::kExit);
    });
    runWindow();
}

TEST_F(JobWindow, OneSortDirectionForBothLists) {
    ui->inDialog("Selvane", [](Driver& d) {
        d.selectRows(Id::kContacts, {0, 1, 2});
        d.click(Id::kToRecipients);
        // Row 1 after moving all three is Mia, sent back so each list holds something.
        d.selectRows(Id::kRecipients, {1});
        d.click(Id::kToContacts);  // Contacts: Mia; Recipients: adam, Zoe
        d.clickHeader(Id::kRecipients, 1);  // first click: descending by last name
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"Zoe", "adam"}));
        // A header click in either list flips one shared direction, so this click on Contacts
        // turns it to ascending.
        d.clickHeader(Id::kContacts, 0);  // the other list: ascending now
        // Flipped back to descending: zoe@ sorts after adam@, so Zoe comes first.
        d.clickHeader(Id::kRecipients, 2);  // descending again, by e-mail
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"Zoe", "adam"}));
        d.clickHeader(Id::kRecipients, 3);  // ascending by location: Home before Office
        EXPECT_EQ(firstNames(d, Id::kRecipients), (std::vector<std::string>{"adam", "Zoe"}));
        d.click(Id::kExit);
    });
    runWindow();
}

TEST_F(JobWindow, OutputAndPasswordChoicesEnableTheirControls) {
    const std::string out = folder("out");
    ui->inDialog("Selvane", [&](Driver& d) {
        ui::Window& w = d.window();
        d.click(Id::kSelectOutput);
        EXPECT_TRUE(w.isEnabled(Id::kBrowse));
        EXPECT_TRUE(w.isEnabled(Id::kOutputLabel));
        d.click(Id::kBrowse);
        EXPECT_EQ(w.text(Id::kOutputFolder), out);
        d.click(Id::kBrowse);  // cancelled: the folder stays
        EXPECT_EQ(w.text(Id::kOutputFolder), out);
        d.click(Id::kSelectOutput);
        EXPECT_FALSE(w.isEnabled(Id::kBrowse));
        d.click(Id::kUsePassword);
        for (int id : {Id::kPasswordOnly, Id::kPasswordLabel, Id::kPassword, Id::kConfirmLabel, Id::kConfirm})
            EXPECT_TRUE(w.isEnabled(id)) << id;
        d.click(Id::kUsePassword);
        for (int id : {Id::kPasswordOnly, Id::kPasswordLabel, Id::kPassword, Id::kConfirmLabel, Id::kConfirm})
            EXPECT_FALSE(w.isEnabled(id)) << id;
        d.click(Id::kExit);
    });
    // The second Browse gets an empty answer, which the window treats as a cancel.
    ui->chooseFolder(out).chooseFolder("");
    runWindow();
    EXPECT_EQ(ui->folderRequests()[0].title, "Pick an Output Folder");
}

// Each row: what the user sets, the one message expected, and where the focus ends.
struct CheckCase {
    const char* name;
    bool withInput;
    bool usePassword;
    const char* password;
    const char* confirmation;
    bool withRecipient;
    const char* message;
    Icon icon;
    int focus;                 // 0: not checked
    const char* passwordAfter;  // the password field after the check
};

TEST_F(JobWindow, ChecksComeInOrderAndTheFirstFailureEndsTheJob) {
    // Each row sets up one fault, so only the earliest check can fire: the first row has a bad
    // password too, yet the missing input is reported; the last row has neither recipient nor
    // password.
    const CheckCase cases[] = {
        {"inputs before password", false, true, "", "", true, "Please enter input files and/or folders.",
         Icon::Warning, 0, ""},
        {"password empty", true, true, "   ", "x", true, "Please enter a password", Icon::Error, Id::kPassword, ""},
        {"confirmation empty", true, true, " pw ", "  ", true, "Please confirm the password you have entered.",
         Icon::Error, Id::kConfirm, "pw"},
        {"letter case differs", true, true, "Secret", "secret", true, "The two passwords you entered do not match.",
         Icon::Error, Id::kPassword, ""},
        {"nobody could open it", true, false, "", "", false, std::string_view(text::kNoRecipientNoPassword).data(),
         Icon::Warning, 0, ""},
    };
    const std::string input = makeFile("in.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh headless back end per case keeps its queued steps and message boxes apart from
        // the other cases.
        ui::ScopedHeadlessUi local;
        std::vector<std::string> itemsAfter;
        std::string passwordAfter;
        int focusAfter = 0;
        local->inDialog("Selvane", [&](Driver& d) {
            if (c.withInput) d.click(Id::kAddFiles);
            if (c.usePassword) setPassword(d, c.password, c.confirmation);
            if (c.withRecipient) d.doubleClick(Id::kContacts, 0);  // double-click selects and moves
            d.click(Id::kEncrypt);
            itemsAfter = inputsOf(d);
            passwordAfter = d.window().text(Id::kPassword);
            focusAfter = d.window().focus();
            d.click(Id::kExit);
        });
        if (c.withInput) local->chooseFiles({input});
        // One OK for the single message box each case expects.
        local->answer(kAnswerOk);
        // Called directly rather than through runWindow, whose leftover check looks at the
        // fixture's own ui and not at local.
        RunEncryptJobWindow(store, "Selvane", services());
        ASSERT_EQ(local->messageBoxes().size(), 1u);
        EXPECT_EQ(local->messageBoxes()[0].text, c.message);
        EXPECT_EQ(local->messageBoxes()[0].icon, c.icon);
        // A blank password is cleared and takes the focus; a blank confirmation takes the focus
        // and leaves the password trimmed to "pw"; a mismatch clears the password and focuses it.
        if (c.focus != 0) {
            EXPECT_EQ(focusAfter, c.focus);
        }
        EXPECT_EQ(passwordAfter, c.passwordAfter);
        EXPECT_EQ(itemsAfter.size(), c.withInput ? 1u : 0u);  // the job did not run: nothing reset
        EXPECT_FALSE(exists(input + ".qrn"));
    }
}

TEST_F(JobWindow, TrimmedPasswordsMatchAndAJobWithAPasswordAloneRuns) {
    const std::string input = makeFile("in.txt", "secret content");
    ui->inDialog("Selvane", [&](Driver& d) {
        d.click(Id::kAddFiles);
        // Blanks at the ends differ, but the two trim to the same "pass word", so the job runs
        // with no message.
        setPassword(d, "pass word ", " pass word");
        d.click(Id::kEncrypt);
        d.click(Id::kExit);
    });
    ui->chooseFiles({input});
    runWindow();
    EXPECT_TRUE(ui->messageBoxes().empty());
    // Without recipients the list holds "0" alone, which no computer has.
    EXPECT_EQ(open(input + ".qrn", "0", "pass word"), "secret content");
    // The untrimmed text does not open it, so the key is the trimmed password with its inner blank
    // kept.
    EXPECT_EQ(open(input + ".qrn", "0", "pass word "), std::nullopt);
}

TEST_F(JobWindow, EncryptResetsInputsAndPasswordButKeepsTheRest) {
    const std::string input = makeFile("in.txt");
    const std::string out = folder("out");
    ui->inDialog("Selvane", [&](Driver& d) {
        ui::Window& w = d.window();
        d.click(Id::kAddFiles);
        d.click(Id::kDeleteOriginals);
        d.click(Id::kSelectOutput);
        d.click(Id::kBrowse);
        d.choose(Id::kDays, "30 Days");
        setPassword(d, "pw", "pw");
        d.click(Id::kPasswordOnly);
        d.doubleClick(Id::kContacts, 0);
        d.click(Id::kEncrypt);
        // After a run the inputs, both password fields and the output folder text are emptied and
        // the password check boxes are off and disabled, while recipients, days and the other
        // three check boxes keep their state.
        EXPECT_EQ(w.itemCount(Id::kInputs), 0);
        EXPECT_EQ(w.text(Id::kPassword), "");
        EXPECT_EQ(w.text(Id::kConfirm), "");
        EXPECT_EQ(w.text(Id::kOutputFolder), "");
        EXPECT_FALSE(w.isChecked(Id::kUsePassword));
        EXPECT_FALSE(w.isEnabled(Id::kPassword));
        EXPECT_FALSE(w.isEnabled(Id::kConfirm));
        EXPECT_FALSE(w.isChecked(Id::kPasswordOnly));
        EXPECT_FALSE(w.isEnabled(Id::kPasswordOnly));
        EXPECT_EQ(w.rowCount(Id::kRecipients), 1);
        EXPECT_EQ(w.text(Id::kDays), "30 Days");
        EXPECT_TRUE(w.isChecked(Id::kIncludeSubfolders));
        EXPECT_TRUE(w.isChecked(Id::kDeleteOriginals));
        EXPECT_TRUE(w.isChecked(Id::kSelectOutput));
        d.click(Id::kExit);
    });
    ui->chooseFiles({input}).chooseFolder(out);
    runWindow();
    // Delete Originals was on, so the plain file is gone.
    EXPECT_FALSE(exists(input));
    // out ends with "/", so the container sits directly in it; the ID used belongs to none of the
    // contacts, so the password alone opens it.
    EXPECT_EQ(open(out + "in.txt.qrn", "ffff", "pw"), "plain text");
}

TEST_F(JobWindow, AddressBookVisitDropsTheChosenRecipients) {
    ui->inDialog("Selvane", [](Driver& d) {
        d.selectRows(Id::kContacts, {0, 1});
        d.click(Id::kToRecipients);
        d.click(Id::kAddressBook);
        // Opening the address book empties Recipients, and Contacts again holds all three.
        EXPECT_EQ(d.window().rowCount(Id::kRecipients), 0);
        EXPECT_EQ(d.window().rowCount(Id::kContacts), 3);
        d.click(Id::kExit);
    });
    // Serves the address book opened by the click above, closing it with its Close control.
    ui->inDialog("Selvane - Address Book", [](Driver& d) { d.click(addressbook::CAddressBookDialog::kClose); });
    runWindow();
}

}  // namespace
}  // namespace selvane::job::testing
