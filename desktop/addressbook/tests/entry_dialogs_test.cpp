/*
 * Drives the manual-add and edit-address dialogs through the headless UI and checks what the user
 * would see and what reaches the store and the book file. Each test registers a script for the
 * dialog by its caption and queues the expected message boxes with their answers, then runs the
 * dialog modally. Zero pending afterwards means every script ran. Field checks run in both dialogs
 * from one table; the other tests cover saving, duplicates, closing, prefill, the sorted contact
 * list, deleting and failed rewrites.
 */
#include <gtest/gtest.h>

#include <optional>

#include "book_fixture.h"
#include "selvane/addressbook/contact_fields.h"
#include "selvane/addressbook/edit_address_dialog.h"
#include "selvane/addressbook/field_check.h"
#include "selvane/addressbook/manual_add_dialog.h"
#include "selvane/addressbook/messages.h"
#include "selvane/ui/headless.h"

namespace selvane::addressbook {
namespace {

using testing::bookOf;
using testing::contact;
using testing::firstNames;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;
using ui::DialogDriver;

// Short names for the field control ids used throughout.
constexpr int kFirst = field_id::kFirstName, kLast = field_id::kLastName, kEmail = field_id::kEmail,
              kId = field_id::kComputerId, kLocation = field_id::kLocation;

// Puts texts into the fields as a paste would (past the typing limit too).
void fillFields(DialogDriver& d, const std::array<std::string, 4>& texts, int location) {
    const std::array<int, 4> ids = {kFirst, kLast, kEmail, kId};
    for (std::size_t i = 0; i < ids.size(); ++i) d.window().setText(ids[i], texts[i]);
    // The location is a list chosen by index; -1 leaves it unchosen.
    if (location >= 0) d.choose(kLocation, location);
}

enum class Dialog { ManuallyAdd, EditAddress };

// One field-check case for both dialogs: the texts go to first name, last name, email and computer
// id, and focus is the field the dialog must focus after its warning.
struct CheckCase {
    std::string name;
    std::array<std::string, 4> texts;
    int location;  // -1: none chosen (Manually Add only)
    std::string_view editMessage;
    std::string_view addMessage;  // "" when the same as editMessage
    int focus;
};

// One past each limit: 41 against the 40 allowed in a name, 151 against the 150 allowed in an
// email.
const std::string k41(41, 'n'), k151(151, 'e');

// Only the first failing field is reported, checked in field order. Blanks are trimmed before the
// empty test, and a tab is refused with the comma message. In the computer id, "0x" and a comma
// both fail as an invalid id.
const std::vector<CheckCase> kCheckCases = {
    {"first_empty", {"", "Lee", "a@b.c", "1a"}, 0, "Please enter a First Name.", "", kFirst},
    {"first_blanks_only", {"   ", "Lee", "a@b.c", "1a"}, 0, "Please enter a First Name.", "", kFirst},
    {"first_41", {k41, "Lee", "a@b.c", "1a"}, 0, "First name cannot be more than 40 characters long.", "", kFirst},
    {"first_comma", {"A,n", "Lee", "a@b.c", "1a"}, 0, "Comma ',' is not allowed in the First Name.", "", kFirst},
    {"first_tab", {"A\tn", "Lee", "a@b.c", "1a"}, 0, "Comma ',' is not allowed in the First Name.", "", kFirst},
    {"last_empty", {"Ann", " ", "a@b.c", "1a"}, 0, "Please enter a Last Name.", "", kLast},
    {"last_41", {"Ann", k41, "a@b.c", "1a"}, 0, "Last name cannot be more than 40 characters long.", "", kLast},
    {"last_comma", {"Ann", "L,ee", "a@b.c", "1a"}, 0, "Comma ',' is not allowed in the Last Name.", "", kLast},
    {"email_empty", {"Ann", "Lee", "", "1a"}, 0, "Please enter an Email Address.", "Please enter an Email Address",
     kEmail},
    {"email_151", {"Ann", "Lee", k151, "1a"}, 0, "Email address cannot be more than 150 characters long.", "", kEmail},
    {"email_comma", {"Ann", "Lee", "a,b@c.d", "1a"}, 0, "Comma ',' is not allowed in the Email.", "", kEmail},
    {"email_no_at", {"Ann", "Lee", "ab.c", "1a"}, 0, "You have entered an invalid Email Address.", "", kEmail},
    {"email_no_dot", {"Ann", "Lee", "a@bc", "1a"}, 0, "You have entered an invalid Email Address.", "", kEmail},
    {"id_empty", {"Ann", "Lee", "a@b.c", ""}, 0, "Please enter a Computer ID.", "Please Enter a Computer ID.", kId},
    {"id_13", {"Ann", "Lee", "a@b.c", "123456789abcd"}, 0, "Computer ID cannot be more than 12 characters long.", "",
     kId},
    {"id_hex_prefix", {"Ann", "Lee", "a@b.c", "0x1a2b"}, 0, "Please enter a valid Computer ID.", "", kId},
    {"id_comma_is_not_hex_first", {"Ann", "Lee", "a@b.c", "1a,2"}, 0, "Please enter a valid Computer ID.", "", kId},
    {"first_failure_wins", {"", "", "", ""}, 0, "Please enter a First Name.", "", kFirst},
};

// Each case runs once per dialog.
class FieldCheckTest : public ::testing::TestWithParam<std::tuple<Dialog, CheckCase>> {};

TEST_P(FieldCheckTest, ShowsTheMessageAndFocusesTheField) {
    const auto& [which, c] = GetParam();
    TempFolder folder;
    AddressBookStore store;
    store.SetPath(folder.file("AddressBook.QRNA"));
    // A contact held in memory only, which must remain the single contact.
    const auto stored = contact("Zed", "Zoe", "z@z.org", "ff", "Home");
    store.AddContact(stored);

    // Manually Add words two messages differently; for all other cases both dialogs share one
    // text.
    const std::string_view expected =
        which == Dialog::ManuallyAdd && !c.addMessage.empty() ? c.addMessage : c.editMessage;
    ui::ScopedHeadlessUi ui;
    int focus = 0;
    // Focus is read after Save, once the warning has been answered and the dialog is still open.
    const auto act = [&](DialogDriver& d, int saveButton, int closeButton) {
        fillFields(d, c.texts, c.location);
        d.click(saveButton);
        focus = d.window().focus();
        d.click(closeButton);
    };
    if (which == Dialog::ManuallyAdd) {
        ui->inDialog(std::string(CManualAddDialog::kCaption), [&](DialogDriver& d) {
            act(d, CManualAddDialog::kSave, CManualAddDialog::kClose);
        });
        // Exactly one box is expected, answered with OK, and its text must be the expected
        // message.
        ui->answer(ui::kAnswerOk, std::string(expected));
        CManualAddDialog dialog(store);
        ui::current().runModal(dialog);
    } else {
        ui->inDialog(std::string(CEditAddressDialog::kCaption), [&](DialogDriver& d) {
            act(d, CEditAddressDialog::kSaveChanges, CEditAddressDialog::kClose);
        });
        ui->answer(ui::kAnswerOk, std::string(expected));
        CEditAddressDialog dialog(store);
        ui::current().runModal(dialog);
    }
    EXPECT_EQ(ui->pending(), 0u);
    ASSERT_EQ(ui->messageBoxes().size(), 1u);
    EXPECT_EQ(ui->messageBoxes()[0].text, expected);
    EXPECT_EQ(ui->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(focus, c.focus);
    ASSERT_EQ(store.contacts().size(), 1u) << "nothing stored";
    EXPECT_EQ(store.contacts()[0], stored);
    // A failed check writes nothing, so the book file is never created.
    EXPECT_FALSE(std::filesystem::exists(folder.file("AddressBook.QRNA")));
}

INSTANTIATE_TEST_SUITE_P(Both, FieldCheckTest,
                         ::testing::Combine(::testing::Values(Dialog::ManuallyAdd, Dialog::EditAddress),
                                            ::testing::ValuesIn(kCheckCases)),
                         [](const auto& info) {
                             // Test names read Add_ or Edit_ followed by the case name.
                             return std::string(std::get<0>(info.param) == Dialog::ManuallyAdd ? "Add_" : "Edit_") +
                                    std::get<1>(info.param).name;
                         });

// A value that is both too long and holds a comma shows which test each dialog runs first: Edit
// Address reports the length, Manually Add the comma.
TEST(FieldCheck, LocationTestsRunInEachDialogsOrder) {
    // Only imported books hold such locations; the list offers none of them.
    const std::string longWithComma = "a," + std::string(30, 'b');
    // The location "a," plus 30 b's is 32 characters long, two past the 30 allowed.
    const EntryValues values = {"Ann", "Lee", "a@b.c", "1a", longWithComma};
    EXPECT_EQ(checkEntryFields(values, kEditAddressChecks)->message,
              "Location cannot be more than 30 characters long.");
    EXPECT_EQ(checkEntryFields(values, kManuallyAddChecks)->message, "Comma ',' is not allowed in the Location.");
    const std::string thirty(30, 'x');
    // Exactly 30 characters, a 12-digit mixed-case hex id and an email with a dot before the at
    // sign all pass.
    const EntryValues valid = {"Ann", "Lee", "b.c@a", "DEADbeef0123", thirty};
    EXPECT_FALSE(checkEntryFields(valid, kEditAddressChecks).has_value()) << "dot before the at sign is fine";
}

class ManualAdd : public ::testing::Test {
protected:
    // The book file and the store start with the same single contact, Ann.
    void SetUp() override {
        store_.SetPath(folder_.file("AddressBook.QRNA"));
        writeFile(folder_.file("AddressBook.QRNA"), bookOf({"Ann,Lee,ann@x.org,1a2b,Home"}));
        store_.AddContact(contact("Ann", "Lee", "ann@x.org", "1a2b", "Home"));
    }
    // Answers to boxes the dialog will show, in order.
    void expectAnswer(int answer, std::string text) { answers_.emplace_back(answer, std::move(text)); }
    // Hands the collected answers to the UI in order and empties the list, so each run starts with
    // none.
    void queueAnswers() {
        for (auto& [answer, text] : answers_) ui_->answer(answer, text);
        answers_.clear();
    }
    // Runs the dialog; `act` must leave it open, the helper closes it.
    void run(const std::function<void(DialogDriver&)>& act) {
        ui_->inDialog(std::string(CManualAddDialog::kCaption), [&](DialogDriver& d) {
            act(d);
            // Closes with Close when the action left the dialog open.
            if (!d.ended()) d.click(CManualAddDialog::kClose);
        });
        // Answers are queued after the script is registered and before the dialog runs.
        queueAnswers();
        CManualAddDialog dialog(store_);
        ui::current().runModal(dialog);
        EXPECT_EQ(ui_->pending(), 0u);
    }

    TempFolder folder_;
    AddressBookStore store_;
    ui::ScopedHeadlessUi ui_;
    std::vector<std::pair<int, std::string>> answers_;
};

TEST_F(ManualAdd, SavesAppendsAndClearsTheTextFields) {
    expectAnswer(ui::kAnswerOk, std::string(text::kContactsAdded));
    run([&](DialogDriver& d) {
        EXPECT_EQ(d.window().currentIndex(kLocation), -1) << "no location chosen at first";
        // The leading and trailing blanks are trimmed before saving, and the computer id keeps its
        // letter case.
        d.type(kFirst, "  Bob ");
        d.type(kLast, "Ray");
        d.type(kEmail, "bob@x.org");
        d.type(kId, "3C4d");
        // Laptop is item 2 of the location list.
        d.choose(kLocation, "Laptop");
        d.click(CManualAddDialog::kSave);
        for (int id : {kFirst, kLast, kEmail, kId}) EXPECT_EQ(d.window().text(id), "");
        EXPECT_EQ(d.window().currentIndex(kLocation), 2) << "the location choice stays";
    });
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Bob"}));
    // The new contact is appended to the file after Ann.
    EXPECT_EQ(readFile(folder_.file("AddressBook.QRNA")),
              bookOf({"Ann,Lee,ann@x.org,1a2b,Home", "Bob,Ray,bob@x.org,3C4d,Laptop"}));
}

// Typing stops at 40 characters in the first name and 12 in the computer id, so 45 and 15 typed
// characters leave the longest values allowed.
TEST_F(ManualAdd, TextLimitsStopTypingAtTheLongestValue) {
    expectAnswer(ui::kAnswerOk, std::string(text::kContactsAdded));
    run([&](DialogDriver& d) {
        d.type(kFirst, std::string(45, 'f'));
        d.type(kLast, "Ray");
        d.type(kEmail, "bob@x.org");
        d.type(kId, "123456789abcdef");
        d.choose(kLocation, "Home");
        EXPECT_EQ(d.window().text(kFirst), std::string(40, 'f'));
        EXPECT_EQ(d.window().text(kId), "123456789abc");
        d.click(CManualAddDialog::kSave);
    });
    EXPECT_EQ(store_.contacts().back().firstName.view(), std::string(40, 'f'));
}

// The first save matches Ann by names, email and location despite another computer id and is
// refused with a warning; choosing Office makes it a new contact that saves.
TEST_F(ManualAdd, RefusesSameNamesEmailAndLocationWhateverTheComputerId) {
    expectAnswer(ui::kAnswerOk, std::string(text::kDuplicateContact));
    expectAnswer(ui::kAnswerOk, std::string(text::kContactsAdded));
    run([&](DialogDriver& d) {
        // Location item 0 is Home, Ann's location.
        fillFields(d, {"Ann", "Lee", "ann@x.org", "9999"}, 0);
        d.click(CManualAddDialog::kSave);
        d.choose(kLocation, "Office");
        d.click(CManualAddDialog::kSave);
    });
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    ASSERT_EQ(store_.contacts().size(), 2u);
    EXPECT_EQ(store_.contacts()[1].location.view(), "Office");
}

// "ann" against the stored "Ann" is a different contact, so it is added.
TEST_F(ManualAdd, LetterCaseMakesADifferentContact) {
    expectAnswer(ui::kAnswerOk, std::string(text::kContactsAdded));
    run([&](DialogDriver& d) {
        fillFields(d, {"ann", "Lee", "ann@x.org", "1a2b"}, 0);
        d.click(CManualAddDialog::kSave);
    });
    EXPECT_EQ(store_.contacts().size(), 2u);
}

TEST_F(ManualAdd, FailedWriteAddsNothing) {
    // A folder that does not exist makes the write fail with the store's message.
    store_.SetPath(folder_.file("missing-folder/AddressBook.QRNA"));
    expectAnswer(ui::kAnswerOk, std::string(text::kWriteOpenFailed));
    run([&](DialogDriver& d) {
        fillFields(d, {"Bob", "Ray", "bob@x.org", "3c4d"}, 1);
        d.click(CManualAddDialog::kSave);
        EXPECT_EQ(d.window().text(kFirst), "Bob") << "the entry stays for another try";
    });
    // Nothing was added to the store.
    EXPECT_EQ(store_.contacts().size(), 1u);
}

// A close-box case: the first name typed, the answer given to the save question if one is asked,
// and whether the dialog ends.
struct CloseCase {
    std::string name;
    std::string firstName;
    std::optional<int> answer;  // the question's answer; nullopt: no question
    bool closes;
};

class ManualAddCloseBox : public ManualAdd, public ::testing::WithParamInterface<CloseCase> {};

// Escape never closes. The close box asks only while a first name is typed: Yes saves and stays
// open, No closes without saving, and Cancel stays open.
TEST_P(ManualAddCloseBox, AsksOnlyWhileAFirstNameIsTyped) {
    const auto& c = GetParam();
    if (c.answer) expectAnswer(*c.answer, std::string(text::kAskSaveContact));
    // A Yes saves the entry, which shows the contacts-added box next.
    if (c.answer == ui::kAnswerYes) expectAnswer(ui::kAnswerOk, std::string(text::kContactsAdded));
    bool closed = false;
    run([&](DialogDriver& d) {
        fillFields(d, {c.firstName, "Ray", "bob@x.org", "3c4d"}, 1);
        d.pressEscape();
        EXPECT_FALSE(d.ended()) << "Escape does not close";
        d.pressCloseBox();
        // Records whether the close box ended the dialog.
        closed = d.ended();
    });
    EXPECT_EQ(closed, c.closes);
    if (c.answer) {
        EXPECT_EQ(ui_->messageBoxes()[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Question);
    }
    // Only a Yes adds Bob beside Ann.
    EXPECT_EQ(store_.contacts().size(), c.answer == ui::kAnswerYes ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ManualAddCloseBox,
                         ::testing::Values(CloseCase{"empty_first_name", "", std::nullopt, true},
                                           CloseCase{"yes_saves_and_stays", "Bob", ui::kAnswerYes, false},
                                           CloseCase{"no_closes", "Bob", ui::kAnswerNo, true},
                                           CloseCase{"cancel_stays", "Bob", ui::kAnswerCancel, false}),
                         [](const auto& info) { return info.param.name; });

// A prefill fills every field; the location is matched to its list item even in another letter
// case, and a location not in the list shows item 3.
TEST_F(ManualAdd, OpensPrefilledWithTheLocationItNames) {
    struct Prefill {
        std::string location;
        int shown;
    };
    // Both runs share one fixture; each registers its own script before its dialog runs.
    for (const auto& p : {Prefill{"OFFICE", 1}, Prefill{"Paris", 3}}) {
        const auto record = contact("Cid", "Moe", "cid@x.org", "5e6f", p.location);
        ui_->inDialog(std::string(CManualAddDialog::kCaption), [&](DialogDriver& d) {
            EXPECT_EQ(d.window().text(kFirst), "Cid");
            EXPECT_EQ(d.window().text(kLast), "Moe");
            EXPECT_EQ(d.window().text(kEmail), "cid@x.org");
            EXPECT_EQ(d.window().text(kId), "5e6f");
            EXPECT_EQ(d.window().currentIndex(kLocation), p.shown) << p.location;
            d.click(CManualAddDialog::kClose);
        });
        CManualAddDialog dialog(store_, record);
        ui::current().runModal(dialog);
    }
    EXPECT_EQ(ui_->pending(), 0u);
}

// ------------------------------------------------------------------ Edit Address

class EditAddress : public ::testing::Test {
protected:
    // Loads the lines as a start-up load, which must return 1, so the dialog opens on a store that
    // matches the file.
    void load(const std::vector<std::string>& lines) {
        writeFile(path_, bookOf(lines));
        store_.SetPath(path_);
        ASSERT_EQ(store_.LoadAddressBook(path_, LoadMode::StartUp, false), 1);
    }
    // Answers to boxes the dialog will show, in order.
    void expectAnswer(int answer, std::string text) { answers_.emplace_back(answer, std::move(text)); }
    void queueAnswers() {
        for (auto& [answer, text] : answers_) ui_->answer(answer, text);
        answers_.clear();
    }
    // Every run also checks that Escape leaves the dialog open, then closes it with Close.
    void run(const std::function<void(DialogDriver&)>& act) {
        ui_->inDialog(std::string(CEditAddressDialog::kCaption), [&](DialogDriver& d) {
            act(d);
            d.pressEscape();
            EXPECT_FALSE(d.ended()) << "Escape does not close";
            d.click(CEditAddressDialog::kClose);
        });
        queueAnswers();
        CEditAddressDialog dialog(store_);
        ui::current().runModal(dialog);
        EXPECT_EQ(ui_->pending(), 0u);
    }
    // The texts of the contact list, top to bottom.
    static std::vector<std::string> items(DialogDriver& d) {
        std::vector<std::string> texts;
        for (int i = 0; i < d.window().itemCount(CEditAddressDialog::kSelectContact); ++i) {
            texts.push_back(d.window().itemText(CEditAddressDialog::kSelectContact, i));
        }
        return texts;
    }
    static void expectButtonsEnabled(DialogDriver& d, bool enabled) {
        EXPECT_EQ(d.window().isEnabled(CEditAddressDialog::kSaveChanges), enabled);
        EXPECT_EQ(d.window().isEnabled(CEditAddressDialog::kDelete), enabled);
    }

    TempFolder folder_;
    std::string path_ = folder_.file("AddressBook.QRNA");
    AddressBookStore store_;
    ui::ScopedHeadlessUi ui_;
    std::vector<std::pair<int, std::string>> answers_;
};

const std::string kBob = "Bob,Ray,bob@x.org,3c4d,Office";
const std::string kAnn = "Ann,Lee,ann@x.org,1a2b,Home";
const std::string kCid = "Cid,Moe,cid@x.org,5e6f,Paris";

// Items read initial, last name, location and email, separated by three blanks, and are sorted by
// that text; the first item is selected and shown.
TEST_F(EditAddress, ListsSortedItemsAndShowsTheFirst) {
    load({kBob, kAnn, kCid});
    run([&](DialogDriver& d) {
        EXPECT_EQ(items(d), (std::vector<std::string>{"A.Lee   Home   ann@x.org", "B.Ray   Office   bob@x.org",
                                                      "C.Moe   Paris   cid@x.org"}));
        EXPECT_EQ(d.window().currentIndex(CEditAddressDialog::kSelectContact), 0);
        EXPECT_EQ(d.window().text(kFirst), "Ann");
        EXPECT_EQ(d.window().currentIndex(kLocation), 0);
        expectButtonsEnabled(d, true);
        d.choose(CEditAddressDialog::kSelectContact, 2);
        EXPECT_EQ(d.window().text(kEmail), "cid@x.org");
        EXPECT_EQ(d.window().currentIndex(kLocation), 3) << "a location outside the list shows Other";
    });
}

// With nothing loaded the list is empty, the fields are blank, and Save Changes and Delete are
// disabled.
TEST_F(EditAddress, EmptyBookShowsNothingAndDisablesBothButtons) {
    run([&](DialogDriver& d) {
        EXPECT_EQ(d.window().itemCount(CEditAddressDialog::kSelectContact), 0);
        for (int id : {kFirst, kLast, kEmail, kId}) EXPECT_EQ(d.window().text(id), "");
        expectButtonsEnabled(d, false);
    });
}

TEST_F(EditAddress, SameItemTextShowsTheEarlierContact) {
    load({"Al,Lee,ann@x.org,1,Home", "Ann,Lee,ann@x.org,2,Home"});
    run([&](DialogDriver& d) {
        d.choose(CEditAddressDialog::kSelectContact, 1);
        EXPECT_EQ(d.window().text(kFirst), "Al");
        EXPECT_EQ(d.window().text(kId), "1");
    });
}

// Saving a contact rewrites the book with that contact moved to the end. Example: the file starts
// as Cid, Ann; saving Ann keeps Cid, Ann; choosing item 1, Cid, and saving gives Ann, Cid, with
// Paris stored as Other.
TEST_F(EditAddress, SavingUnchangedMovesToTheEndAndStoresOtherForAForeignLocation) {
    load({kCid, kAnn});
    run([&](DialogDriver& d) {
        d.click(CEditAddressDialog::kSaveChanges);  // Ann: first in sorted order, second in the file
        EXPECT_EQ(d.window().currentIndex(CEditAddressDialog::kSelectContact), 0);
        EXPECT_EQ(d.window().text(kFirst), "Ann") << "the list shows its first item after saving";
        d.choose(CEditAddressDialog::kSelectContact, 1);
        d.click(CEditAddressDialog::kSaveChanges);
    });
    EXPECT_EQ(readFile(path_), bookOf({kAnn, "Cid,Moe,cid@x.org,5e6f,Other"}));
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Cid"}));
}

// Giving Ann the names, email and location of Bob is refused with a warning; the file and the
// store stay as loaded.
TEST_F(EditAddress, ChangingIntoAnotherContactIsRefused) {
    load({kAnn, kBob});
    expectAnswer(ui::kAnswerOk, std::string(text::kDuplicateContact));
    run([&](DialogDriver& d) {
        d.type(kFirst, "Bob");
        d.type(kLast, "Ray");
        d.type(kEmail, "bob@x.org");
        d.choose(kLocation, "Office");
        d.click(CEditAddressDialog::kSaveChanges);
    });
    EXPECT_EQ(readFile(path_), bookOf({kAnn, kBob}));
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Bob"}));
}

// An exact copy of the edited contact is not taken as a duplicate: one Ann is changed to id 77 and
// moves to the end.
TEST_F(EditAddress, IdenticalTwinCountsAsTheEditedContact) {
    load({kAnn, kAnn});
    run([&](DialogDriver& d) {
        d.type(kId, "77");
        d.click(CEditAddressDialog::kSaveChanges);
    });
    EXPECT_EQ(readFile(path_), bookOf({kAnn, "Ann,Lee,ann@x.org,77,Home"}));
}

// The edit reaches memory although the rewrite into a missing folder fails, and only the store's
// failure message is shown.
TEST_F(EditAddress, FailedRewriteKeepsTheChangeInMemoryWithOnlyTheStoresMessage) {
    load({kAnn});
    store_.SetPath(folder_.file("gone/AddressBook.QRNA"));
    expectAnswer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    run([&](DialogDriver& d) {
        d.type(kLast, "Lin");
        d.click(CEditAddressDialog::kSaveChanges);
    });
    EXPECT_EQ(store_.contacts()[0].lastName.view(), "Lin");
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
}

// A deletion case: the item deleted, the answer to the confirmation, the first names left, and the
// item selected and shown afterwards.
struct DeleteCase {
    std::string name;
    int position;                        // item deleted
    std::optional<int> answer;           // Yes or No
    std::vector<std::string> remaining;  // first names in list order
    int selectedAfter;
    std::string shownAfter;
};

class EditAddressDelete : public EditAddress, public ::testing::WithParamInterface<DeleteCase> {};

// After a deletion the list selects the item now at the same position, or the one before it when
// the last item was deleted; No changes nothing.
TEST_P(EditAddressDelete, RemovesAndSelectsTheNeighbour) {
    const auto& c = GetParam();
    load({kAnn, kBob, kCid});
    expectAnswer(*c.answer, std::string(text::kAskDelete));
    run([&](DialogDriver& d) {
        d.choose(CEditAddressDialog::kSelectContact, c.position);
        d.click(CEditAddressDialog::kDelete);
        EXPECT_EQ(d.window().currentIndex(CEditAddressDialog::kSelectContact), c.selectedAfter);
        EXPECT_EQ(d.window().text(kFirst), c.shownAfter);
    });
    EXPECT_EQ(ui_->messageBoxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Question);
    EXPECT_EQ(firstNames(store_), c.remaining);
    std::vector<std::string> lines;
    // The expected file is rebuilt from the store's records in their order.
    for (const auto& contactRecord : store_.contacts()) lines.push_back(recordLine(contactRecord));
    // A Yes rewrites the file from the store; a No leaves the loaded file.
    EXPECT_EQ(readFile(path_), c.answer == ui::kAnswerYes ? bookOf(lines) : bookOf({kAnn, kBob, kCid}));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EditAddressDelete,
    ::testing::Values(DeleteCase{"first", 0, ui::kAnswerYes, {"Bob", "Cid"}, 0, "Bob"},
                      DeleteCase{"middle", 1, ui::kAnswerYes, {"Ann", "Cid"}, 1, "Cid"},
                      DeleteCase{"last_selects_previous", 2, ui::kAnswerYes, {"Ann", "Bob"}, 1, "Bob"},
                      DeleteCase{"no_keeps_everything", 1, ui::kAnswerNo, {"Ann", "Bob", "Cid"}, 1, "Bob"}),
    [](const auto& info) { return info.param.name; });

// Deleting the last contact leaves an empty file and disables both buttons.
TEST_F(EditAddress, DeletingTheOnlyContactEmptiesTheFileAndDisablesDelete) {
    load({kAnn});
    expectAnswer(ui::kAnswerYes, std::string(text::kAskDelete));
    run([&](DialogDriver& d) {
        d.click(CEditAddressDialog::kDelete);
        expectButtonsEnabled(d, false);
        EXPECT_EQ(d.window().text(kFirst), "");
    });
    EXPECT_EQ(readFile(path_), "");
    EXPECT_TRUE(store_.contacts().empty());
}

// With the path in a missing folder, three boxes come in order: the delete question, the store's
// rewrite failure, and a note that the changes are not permanent. Memory loses Ann while the file
// keeps both contacts.
TEST_F(EditAddress, FailedRewriteAfterDeleteSaysChangesAreNotPermanent) {
    load({kAnn, kBob});
    store_.SetPath(folder_.file("gone/AddressBook.QRNA"));
    expectAnswer(ui::kAnswerYes, std::string(text::kAskDelete));
    expectAnswer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    expectAnswer(ui::kAnswerOk, std::string(text::kChangesNotPermanent));
    run([&](DialogDriver& d) { d.click(CEditAddressDialog::kDelete); });
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(readFile(path_), bookOf({kAnn, kBob}));
}

}  // namespace
}  // namespace selvane::addressbook
