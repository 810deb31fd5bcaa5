/*
 * Tests importing single contacts and loading whole address books through the Address Book dialog
 * and LoadAndReport, with a headless UI that replays queued clicks, file choices and message box
 * answers. Each Import test starts from a temporary book holding Ann and Bob, which SetUp loads at
 * start-up. A test first queues every answer, file choice and dialog script it expects to be used.
 * It then runs the code and checks the recorded message boxes, open-file requests, the store's
 * list and the files on disk. ImportRefused runs one such check over several files that the import
 * must reject.
 */
#include "selvane/addressbook/import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "book_fixture.h"
#include "selvane/addressbook/address_book_dialog.h"
#include "selvane/addressbook/contact_fields.h"
#include "selvane/addressbook/manual_add_dialog.h"
#include "selvane/addressbook/messages.h"
#include "selvane/ui/headless.h"

namespace selvane::addressbook {
namespace {

using testing::bookOf;
using testing::firstNames;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;
using ui::DialogDriver;

// Each record holds first name, last name, e-mail, computer id and location, separated by commas,
// as the Manually Add field checks and the duplicate question below show.
const std::string kAnn = "Ann,Lee,ann@x.org,1a2b,Home";
const std::string kBob = "Bob,Ray,bob@x.org,3c4d,Office";
// Ann again on the same computer, with other names and the address in capitals.
const std::string kAnnRenamed = "Annie,Li,ANN@X.ORG,1A2B,home";

class Import : public ::testing::Test {
protected:
    // The book is written, made the store's current path and loaded before any test runs. The
    // ASSERT on a result of 1 stops a test whose starting book did not load, so a later failure
    // cannot come from a bad start.
    void SetUp() override {
        writeFile(book_, bookOf({kAnn, kBob}));
        store_.SetPath(book_);
        useInteractiveImport(store_);
        ASSERT_EQ(store_.LoadAddressBook(book_, LoadMode::StartUp, false), 1);
    }
    // Clicks one button of the Address Book dialog, then closes it.
    void clickInAddressBook(int button) {
        // The script waits for the dialog with this caption and runs when runAddressBook opens it.
        // The final Close ends the dialog, so runAddressBookDialog can return.
        ui_->inDialog(std::string(CAddressBookDialog::kCaption), [button](DialogDriver& d) {
            d.click(button);
            d.click(CAddressBookDialog::kClose);
        });
    }
    // A pending count of zero shows that every queued answer, file choice and script was used, so
    // a test fails if an expected prompt never appears.
    void runAddressBook() {
        runAddressBookDialog(store_);
        EXPECT_EQ(ui_->pending(), 0u);
    }

    TempFolder folder_;
    // This initialiser uses folder_, which works only because members are built in declaration
    // order and folder_ is declared first.
    std::string book_ = folder_.file("AddressBook.QRNA");
    AddressBookStore store_;
    ui::ScopedHeadlessUi ui_;
};

// The file's Ann differs in names, e-mail case, id case and location case, yet she is still found
// as present. The question quotes the entry already in the book (Ann Lee, Home, 1a2b), not the
// incoming record.
TEST_F(Import, PresentContactQuestionNamesTheOneInTheBook) {
    writeFile(folder_.file("AnnContact.qrnc"), kAnnRenamed);
    clickInAddressBook(CAddressBookDialog::kAddFromFile);
    ui_->chooseFiles({folder_.file("AnnContact.qrnc")});
    // The answer is keyed by the words the question begins with. Cancel must leave both the book
    // and the imported file unchanged.
    ui_->answer(ui::kAnswerCancel, "An entry is already present");
    runAddressBook();
    const auto& box = ui_->messageBoxes().at(0);
    EXPECT_EQ(box.text,
              "An entry is already present in Selvane address book for the contact \nAnn Lee<ann@x.org> and "
              "\nLocation: Home(Computer Id: 1a2b)\n\nClick 'Yes' to replace the existing entry with the new "
              "Contact.\n\nClick 'No' to add the new Contact (You will then need to modify the\nlocation "
              "description to differentiate the Contacts).");
    EXPECT_EQ(box.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, ui::Icon::Warning);
    EXPECT_EQ(ui_->messageBoxes().size(), 1u) << "nothing added, so no 'New Contact(s)' message";
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob}));
    EXPECT_EQ(readFile(folder_.file("AnnContact.qrnc")), kAnnRenamed) << "the imported file is only read";
}

// With Yes, the old Ann is removed and the incoming record goes to the end. The list becomes Bob,
// Annie, and the file is rewritten in that order.
TEST_F(Import, YesReplacesTheContactAtTheEndOfTheList) {
    writeFile(folder_.file("AnnContact.qrnc"), kAnnRenamed);
    ui_->answer(ui::kAnswerYes, "An entry is already present");
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    EXPECT_EQ(LoadAndReport(store_, folder_.file("AnnContact.qrnc"), LoadMode::Import), 1);
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Bob", "Annie"}));
    EXPECT_EQ(readFile(book_), bookOf({kBob, kAnnRenamed}));
}

// With No, Manually Add opens filled with the incoming values exactly as written in the file,
// capitals included. Only the dialog's Save stores a contact, here with the location changed to
// Laptop, appended after Ann and Bob.
TEST_F(Import, NoOpensManuallyAddFilledAndStoresOnlyWhatIsSavedThere) {
    writeFile(folder_.file("AnnContact.qrnc"), kAnnRenamed);
    ui_->answer(ui::kAnswerNo, "An entry is already present");
    ui_->inDialog(std::string(CManualAddDialog::kCaption), [&](DialogDriver& d) {
        EXPECT_EQ(d.window().text(field_id::kFirstName), "Annie");
        EXPECT_EQ(d.window().text(field_id::kEmail), "ANN@X.ORG");
        EXPECT_EQ(d.window().text(field_id::kComputerId), "1A2B");
        d.choose(field_id::kLocation, "Laptop");
        d.click(CManualAddDialog::kSave);
        d.click(CManualAddDialog::kClose);
    });
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));  // from the dialog's own save
    EXPECT_EQ(LoadAndReport(store_, folder_.file("AnnContact.qrnc"), LoadMode::Import), 1);
    EXPECT_EQ(ui_->pending(), 0u);
    // The two boxes are the question and the report from the dialog's own save. The import itself
    // shows no report because it added nothing.
    EXPECT_EQ(ui_->messageBoxes().size(), 2u) << "the import itself added nothing";
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob, "Annie,Li,ANN@X.ORG,1A2B,Laptop"}));
}

// The incoming id differs from the book's only in case. Saving the prefilled values unchanged
// repeats Ann's names and location, so the save is refused as a duplicate and the file keeps only
// Ann and Bob.
TEST_F(Import, NoThenSavingTheSameNamesAndLocationIsADuplicate) {
    writeFile(folder_.file("AnnContact.qrnc"), "Ann,Lee,ann@x.org,1A2B,Home");
    ui_->answer(ui::kAnswerNo, "An entry is already present");
    ui_->inDialog(std::string(CManualAddDialog::kCaption), [&](DialogDriver& d) {
        EXPECT_EQ(d.window().currentIndex(field_id::kLocation), 0);
        d.click(CManualAddDialog::kSave);
        d.click(CManualAddDialog::kClose);
    });
    ui_->answer(ui::kAnswerOk, std::string(text::kDuplicateContact));
    EXPECT_EQ(LoadAndReport(store_, folder_.file("AnnContact.qrnc"), LoadMode::Import), 1);
    EXPECT_EQ(ui_->pending(), 0u);
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob}));
}

// A contact not yet in the book is added at the end without a question. The file chooser is opened
// with the add filter and the three default extensions.
TEST_F(Import, NewContactIsAddedAndReported) {
    writeFile(folder_.file("CidContact.qrnc"), "Cid,Moe,cid@x.org,5e6f,Paris");
    clickInAddressBook(CAddressBookDialog::kAddFromFile);
    ui_->chooseFiles({folder_.file("CidContact.qrnc")});
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    runAddressBook();
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob, "Cid,Moe,cid@x.org,5e6f,Paris"}));
    const auto& request = ui_->openFileRequests().at(0);
    EXPECT_EQ(request.filter, kAddContactFilter);
    EXPECT_EQ(request.defaultExtension, "QRNC;QRNA;txt");
}

// A blank-separated file is rewritten in place in comma form before the import, starting with a
// line break and with no final one. A comma file, by contrast, is only read.
TEST_F(Import, BlankSeparatedContactFileIsConvertedThenImported) {
    writeFile(folder_.file("CidContact.qrnc"), "Cid Moe cid@x.org 5e6f Laptop\n");
    clickInAddressBook(CAddressBookDialog::kAddFromFile);
    ui_->chooseFiles({folder_.file("CidContact.qrnc")});
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    runAddressBook();
    EXPECT_EQ(readFile(folder_.file("CidContact.qrnc")), "\nCid,Moe,cid@x.org,5e6f,Laptop");
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
}

// One rejected choice: the dialog button pressed, the file chosen and the message expected. An
// empty message means no box may appear.
struct RefusedCase {
    std::string name;
    int button;
    std::string chosen;  // relative to the folder; "" for the current book
    std::string_view message;
};

class ImportRefused : public Import, public ::testing::WithParamInterface<RefusedCase> {};

// The empty file and the named pipe are created for every case, so each case only picks a name.
// Choosing the folder "." or the pipe must be reported as unreadable, and in every case the path,
// list and file stay as they were.
TEST_P(ImportRefused, ShowsItsMessageAndChangesNothing) {
    const auto& c = GetParam();
    writeFile(folder_.file("Empty.qrnc"), "");
    ASSERT_EQ(::mkfifo(folder_.file("Pipe.qrnc").c_str(), 0600), 0);
    clickInAddressBook(c.button);
    ui_->chooseFiles({c.chosen.empty() ? book_ : folder_.file(c.chosen)});
    // The answer is queued only when a box is expected. The size check below then fails if a box
    // appears that the case did not expect.
    if (!c.message.empty()) ui_->answer(ui::kAnswerOk, std::string(c.message));
    runAddressBook();
    EXPECT_EQ(ui_->messageBoxes().size(), c.message.empty() ? 0u : 1u);
    EXPECT_EQ(store_.path(), book_);
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob}));
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefused,
    ::testing::Values(RefusedCase{"load_same_path", CAddressBookDialog::kLoadAddressBook, "", text::kBookAlreadyLoaded},
                      RefusedCase{"add_same_path", CAddressBookDialog::kAddFromFile, "", text::kImportSamePath},
                      RefusedCase{"add_empty_file", CAddressBookDialog::kAddFromFile, "Empty.qrnc",
                                  text::kImportEmptyFile},
                      RefusedCase{"add_folder", CAddressBookDialog::kAddFromFile, ".", text::kImportUnreadable},
                      RefusedCase{"add_pipe", CAddressBookDialog::kAddFromFile, "Pipe.qrnc", text::kImportUnreadable}),
    [](const auto& info) { return info.param.name; });

// An empty choice acts as a cancelled file dialog: no box appears and the current path stays the
// same.
TEST_F(Import, CancelledFileDialogDoesNothing) {
    clickInAddressBook(CAddressBookDialog::kLoadAddressBook);
    ui_->chooseFiles({});
    runAddressBook();
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_EQ(store_.path(), book_);
}

// Dan's 13-character computer id makes his record invalid, so it is dropped with a single
// invalid-records box and Cid and Eve remain. Ann is chosen first to show that a load clears the
// chosen list. The new file becomes the current path, and the old book's file is left unchanged.
TEST_F(Import, LoadAddressBookReplacesTheBookAndBecomesTheCurrentFile) {
    const std::string other = folder_.file("Other.txt");
    writeFile(other, "Cid Moe cid@x.org 5e6f Laptop\nDan Roe dan@x.org 123456789abcd Home\nEve Poe eve@x.org 7 Home\n");
    store_.FindChosenContacts("Ann", "Lee", "ann@x.org", "Home");
    clickInAddressBook(CAddressBookDialog::kLoadAddressBook);
    ui_->chooseFiles({other}, 1);
    ui_->answer(ui::kAnswerOk, std::string(text::kInvalidRecords));
    runAddressBook();
    EXPECT_EQ(store_.path(), other);
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Cid", "Eve"}));
    EXPECT_TRUE(store_.chosen().empty());
    const auto& request = ui_->openFileRequests().at(0);
    EXPECT_EQ(request.filter, kLoadBookFilter);
    EXPECT_EQ(request.defaultExtension, "QRNA;txt");
    EXPECT_EQ(readFile(book_), bookOf({kAnn, kBob})) << "the old book's file is left as it was";
}

// The store's path is the relative name while the working folder holds that file. Choosing the
// same file by its full path is still taken as a different book, so it loads with no "already
// loaded" box. The working folder is restored before the checks so later tests see the old one.
TEST_F(Import, FullPathOfTheDefaultBookIsADifferentPath) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    store_.SetPath("AddressBook.QRNA");
    clickInAddressBook(CAddressBookDialog::kLoadAddressBook);
    ui_->chooseFiles({book_});
    runAddressBook();
    std::filesystem::current_path(previous);
    EXPECT_EQ(store_.path(), book_);
    EXPECT_EQ(firstNames(store_), (std::vector<std::string>{"Ann", "Bob"}));
}

// The add chooser reports filter 2. The next add dialog must open with filter 2 preselected, while
// the load dialog, which has one entry, gets 1.
TEST_F(Import, LastChosenFilterIsPreselectedInBothDialogs) {
    writeFile(folder_.file("Cid.txt"), "Cid,Moe,cid@x.org,5e6f,Paris");
    clickInAddressBook(CAddressBookDialog::kAddFromFile);
    ui_->chooseFiles({folder_.file("Cid.txt")}, 2);
    ui_->answer(ui::kAnswerOk, std::string(text::kContactsAdded));
    runAddressBook();
    ui_->inDialog(std::string(CAddressBookDialog::kCaption), [&](DialogDriver& d) {
        d.click(CAddressBookDialog::kAddFromFile);
        d.click(CAddressBookDialog::kLoadAddressBook);
        d.click(CAddressBookDialog::kClose);
    });
    // The second script presses Add and then Load, so two choices are queued, both cancelled.
    ui_->chooseFiles({});
    ui_->chooseFiles({});
    runAddressBook();
    EXPECT_EQ(ui_->openFileRequests().at(1).filterIndex, 2);
    EXPECT_EQ(ui_->openFileRequests().at(2).filterIndex, 1) << "the load dialog has a single entry";
}

}  // namespace
}  // namespace selvane::addressbook
