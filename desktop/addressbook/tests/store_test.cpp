/*
 * Tests AddressBookStore's loading, writing and search for chosen contacts against real files in a
 * temporary folder, with a headless UI that records message boxes and replays queued OK answers.
 * LoadTest runs LoadAddressBook for each mode and quiet flag over one file content. It checks the
 * result, the exact boxes shown, the first names afterwards and that the file is unchanged. The
 * Write tests pin the file format and the order of records. FailedWrite makes saves fail through a
 * file-size limit, a folder in the book's place, a read-only book and a missing folder, and checks
 * that the old file stays whole.
 */
#include "selvane/addressbook/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>

#include "book_fixture.h"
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

const std::string kAnn = "Ann,Lee,ann@x.org,1a2b,Home";
const std::string kBob = "Bob,Ray,bob@x.org,3c4d,Office";
const std::string kCid = "Cid,Moe,cid@x.org,5e6f,Laptop";

// The icon defaults to None, so kMalformed and kMissing expect boxes with no icon.
struct Box {
    std::string_view text;
    ui::Icon icon = ui::Icon::None;
};

struct LoadCase {
    std::string name;
    std::optional<std::string> content;  // nullopt: the file is missing
    LoadMode mode;
    bool quiet;
    int result;
    std::vector<Box> boxes;
    // This list is compared with the first names after the load.
    std::vector<std::string> contactsAfter;  // first names; the store starts with "Old"
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, ResultMessagesAndList) {
    const auto& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("Book.QRNA");
    if (c.content) writeFile(path, *c.content);
    // A missing file is never created, so there is nothing to compare afterwards.
    const std::string before = c.content.value_or("");

    AddressBookStore store;
    // The current path differs from the file being loaded, and Old is chosen first, so each case
    // starts from a non-empty store.
    store.SetPath(folder.file("Current.QRNA"));
    store.AddContact(contact("Old", "One", "old@x.org", "99", "Home"));
    store.FindChosenContacts("Old", "One", "old@x.org", "Home");

    ui::ScopedHeadlessUi ui;
    // One OK is queued per expected box, in order. The pending check then shows that each expected
    // box was actually shown.
    for (const auto& box : c.boxes) ui->answer(ui::kAnswerOk, std::string(box.text));
    EXPECT_EQ(store.LoadAddressBook(path, c.mode, c.quiet), c.result);
    EXPECT_EQ(ui->pending(), 0u);
    ASSERT_EQ(ui->messageBoxes().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(ui->messageBoxes()[i].text, c.boxes[i].text);
        // Every box must carry the caption "Selvane" and only an OK button.
        EXPECT_EQ(ui->messageBoxes()[i].caption, "Selvane");
        EXPECT_EQ(ui->messageBoxes()[i].icon, c.boxes[i].icon);
        EXPECT_EQ(ui->messageBoxes()[i].buttons, ui::Buttons::Ok);
    }
    EXPECT_EQ(firstNames(store), c.contactsAfter);
    if (c.content) {
        EXPECT_EQ(readFile(path), before) << "a load never changes the file it reads";
    }
}

const Box kMalformed{text::kMalformedBook};
const Box kInvalid{text::kInvalidRecords, ui::Icon::Stop};
const Box kEmpty{text::kNoContacts, ui::Icon::Warning};
const Box kMissing{text::kNoAddressBook};
// The 13-character computer id makes this record invalid. A 12-character id round-trips in the
// Write tests.
const std::string k13Digits = "Bad,Id,bad@x.org,123456789abcd,Home";
const std::string kFourFields = "Four,Fields,four@x.org,77";

// From these cases: StartUp adds to the list, while Replace swaps it unless the file is missing or
// has no records. A missing import file gives -1 with a message even when quiet, and a file with
// no records warns even when quiet. An invalid record is dropped and reading goes on, giving -1
// with a Stop box, or 1 and no box when quiet. A wrong field count stops reading at that record
// and keeps the earlier ones; when quiet, reading goes on and the record is kept. In the binary
// case the list keeps only Old.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoadTest,
    ::testing::Values(
        LoadCase{"startup_adds", bookOf({kAnn, kBob}), LoadMode::StartUp, false, 1, {}, {"Old", "Ann", "Bob"}},
        LoadCase{"startup_missing", std::nullopt, LoadMode::StartUp, false, -2, {kMissing}, {"Old"}},
        LoadCase{"startup_missing_quiet", std::nullopt, LoadMode::StartUp, true, -2, {}, {"Old"}},
        LoadCase{"startup_no_records_even_quiet", "\n\n\r\n", LoadMode::StartUp, true, -2, {kEmpty}, {"Old"}},
        LoadCase{"empty_file", "", LoadMode::StartUp, false, -2, {kEmpty}, {"Old"}},
        LoadCase{"import_missing", std::nullopt, LoadMode::Import, false, -1, {Box{text::kInvalidFileName}}, {"Old"}},
        LoadCase{"import_missing_quiet_still_says", std::nullopt, LoadMode::Import, true, -1,
                 {Box{text::kInvalidFileName}}, {"Old"}},
        LoadCase{"replace_swaps_lists", bookOf({kAnn, kBob}), LoadMode::Replace, false, 1, {}, {"Ann", "Bob"}},
        LoadCase{"replace_missing", std::nullopt, LoadMode::Replace, false, -2, {kMissing}, {"Old"}},
        LoadCase{"replace_only_empty_lines_keeps_lists", "\n\n\n", LoadMode::Replace, false, -2, {kEmpty}, {"Old"}},
        LoadCase{"invalid_record_dropped", bookOf({kAnn, k13Digits, kBob}), LoadMode::Replace, false, -1, {kInvalid},
                 {"Ann", "Bob"}},
        LoadCase{"invalid_record_quiet", bookOf({kAnn, k13Digits, kBob}), LoadMode::StartUp, true, 1, {},
                 {"Old", "Ann", "Bob"}},
        LoadCase{"only_invalid_records", bookOf({k13Digits}), LoadMode::Replace, false, -1, {kInvalid}, {}},
        LoadCase{"four_fields_stop", bookOf({kAnn, kFourFields, kBob}), LoadMode::StartUp, false, -1, {kMalformed},
                 {"Old", "Ann"}},
        LoadCase{"sixth_field_stops", bookOf({kAnn + ",Extra", kBob}), LoadMode::Replace, false, -1, {kMalformed},
                 {}},
        LoadCase{"four_fields_quiet_goes_on", bookOf({kAnn, kFourFields, kBob}), LoadMode::StartUp, true, 1, {},
                 {"Old", "Ann", "Four", "Bob"}},
        LoadCase{"crlf_and_final_break", "\r\n" + kAnn + "\r\n" + kBob + "\r\n", LoadMode::StartUp, false, 1, {},
                 {"Old", "Ann", "Bob"}},
        LoadCase{"not_an_address_book", "Dear Ann,\nthe meeting is at noon.\n", LoadMode::Replace, false, -1,
                 {kMalformed}, {}},
        LoadCase{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0,\0\xff\n\x01\x02", 16), LoadMode::StartUp,
                 false, -1, {kMalformed}, {"Old"}},
        LoadCase{"very_long_line", "\n" + std::string(1 << 20, 'x') + ",b,c@d.e,1,Home\n" + kAnn, LoadMode::StartUp,
                 false, -1, {kInvalid}, {"Old", "Ann"}}),
    [](const auto& info) { return info.param.name; });

// Replace empties the chosen list, and recordsRead counts only the new file: 2 after a.QRNA, then
// 1 after b.QRNA.
TEST(Load, ReplaceEmptiesChosenListAndCountsFromZero) {
    TempFolder folder;
    writeFile(folder.file("a.QRNA"), bookOf({kAnn, kBob}));
    writeFile(folder.file("b.QRNA"), bookOf({kCid}));
    AddressBookStore store;
    ui::ScopedHeadlessUi ui;
    ASSERT_EQ(store.LoadAddressBook(folder.file("a.QRNA"), LoadMode::StartUp, false), 1);
    store.FindChosenContacts("Ann", "Lee", "ann@x.org", "Home");
    ASSERT_EQ(store.chosen().size(), 1u);
    EXPECT_EQ(store.recordsRead(), 2u);
    ASSERT_EQ(store.LoadAddressBook(folder.file("b.QRNA"), LoadMode::Replace, false), 1);
    EXPECT_TRUE(store.chosen().empty());
    EXPECT_EQ(store.recordsRead(), 1u);
    EXPECT_EQ(firstNames(store), (std::vector<std::string>{"Cid"}));
}

// Import writes each added record to the current book, not to the imported file, and
// addedByLastLoad counts them.
TEST(Load, ImportAppendsAddedRecordsToTheCurrentFile) {
    TempFolder folder;
    const std::string current = folder.file("AddressBook.QRNA");
    writeFile(current, bookOf({kAnn}));
    writeFile(folder.file("BobContact.qrnc"), kBob);
    AddressBookStore store;
    store.SetPath(current);
    ui::ScopedHeadlessUi ui;
    ASSERT_EQ(store.LoadAddressBook(current, LoadMode::StartUp, false), 1);
    ASSERT_EQ(store.LoadAddressBook(folder.file("BobContact.qrnc"), LoadMode::Import, false), 1);
    EXPECT_EQ(store.addedByLastLoad(), 1u);
    EXPECT_EQ(readFile(current), bookOf({kAnn, kBob}));
    EXPECT_EQ(readFile(folder.file("BobContact.qrnc")), kBob);
}

// The import step is asked about each record in file order. Skipped records are neither listed,
// written nor counted, so recordsRead is 2 of 3. The current book did not exist beforehand.
TEST(Load, ImportStepDecidesAndSkippedRecordsAreNotCounted) {
    TempFolder folder;
    const std::string current = folder.file("AddressBook.QRNA");
    writeFile(folder.file("in.txt"), bookOf({kAnn, kBob, kCid}));
    AddressBookStore store;
    store.SetPath(current);
    std::vector<std::string> asked;
    store.setImportStep([&](AddressBookStore&, const ContactRecord& r) {
        asked.push_back(r.firstName.str());
        return r.firstName.view() == "Bob" ? ImportDecision::Skip : ImportDecision::Add;
    });
    ui::ScopedHeadlessUi ui;
    ASSERT_EQ(store.LoadAddressBook(folder.file("in.txt"), LoadMode::Import, false), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(firstNames(store), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(store.recordsRead(), 2u);
    EXPECT_EQ(readFile(current), bookOf({kAnn, kCid}));
}

// WriteContact with 1 appends to the file, while 0 rewrites it holding only that contact (Ann
// alone here). SaveAddressBook writes the list in its own order, Bob then Ann, whatever the file
// held, and none of these calls shows a box on success.
TEST(Write, ContactAppendsOrReplacesAndSaveRewritesInListOrder) {
    TempFolder folder;
    const std::string path = folder.file("AddressBook.QRNA");
    AddressBookStore store;
    store.SetPath(path);
    ui::ScopedHeadlessUi ui;
    const auto ann = contact("Ann", "Lee", "ann@x.org", "1a2b", "Home");
    const auto bob = contact("Bob", "Ray", "bob@x.org", "3c4d", "Office");
    EXPECT_EQ(store.WriteContact(ann, 1), 1);
    EXPECT_EQ(readFile(path), "\n" + kAnn) << "a new file begins with a line break and has none at its end";
    EXPECT_EQ(store.WriteContact(bob, 1), 1);
    EXPECT_EQ(readFile(path), bookOf({kAnn, kBob}));
    EXPECT_EQ(store.WriteContact(ann, 0), 1);
    EXPECT_EQ(readFile(path), bookOf({kAnn}));
    store.AppendContact(bob);
    EXPECT_EQ(readFile(path), bookOf({kAnn, kBob}));

    store.AddContact(bob);
    store.AddContact(ann);
    EXPECT_EQ(store.SaveAddressBook(), 1);
    EXPECT_EQ(readFile(path), bookOf({kBob, kAnn}));
    EXPECT_TRUE(ui->messageBoxes().empty());
}

// Removing the only contact and saving leaves a zero-byte file. Loading it again reports no
// contacts and returns -2.
TEST(Write, SaveAfterRemovingTheLastContactLeavesAnEmptyFileThatLoadsAsNoContacts) {
    TempFolder folder;
    const std::string path = folder.file("AddressBook.QRNA");
    writeFile(path, bookOf({kAnn}));
    AddressBookStore store;
    store.SetPath(path);
    ui::ScopedHeadlessUi ui;
    ASSERT_EQ(store.LoadAddressBook(path, LoadMode::StartUp, false), 1);
    store.RemoveContact(0);
    EXPECT_EQ(store.SaveAddressBook(), 1);
    EXPECT_EQ(readFile(path), "");
    AddressBookStore next;
    ui->answer(ui::kAnswerOk, std::string(text::kNoContacts));
    EXPECT_EQ(next.LoadAddressBook(path, LoadMode::StartUp, false), -2);
    EXPECT_EQ(ui->pending(), 0u);
}

// Fields of 40, 40, 150, 12 and 30 characters must read back exactly equal, and the record after
// them must still be read.
TEST(Write, LongestRecordRoundTrips) {
    TempFolder folder;
    const std::string path = folder.file("AddressBook.QRNA");
    const auto longest = contact(std::string(40, 'f'), std::string(40, 'l'), std::string(150, 'e'), "123456789abc",
                                 std::string(30, 'o'));
    const auto ann = contact("Ann", "Lee", "ann@x.org", "1a2b", "Home");
    AddressBookStore store;
    store.SetPath(path);
    ui::ScopedHeadlessUi ui;
    store.AddContact(longest);
    store.AddContact(ann);
    ASSERT_EQ(store.SaveAddressBook(), 1);
    AddressBookStore reread;
    ASSERT_EQ(reread.LoadAddressBook(path, LoadMode::StartUp, false), 1);
    ASSERT_EQ(reread.contacts().size(), 2u) << "the record after the long one is read too";
    EXPECT_EQ(reread.contacts()[0], longest);
    EXPECT_EQ(reread.contacts()[1], ann);
}

// A failing write or rename must leave the old file whole and no temporary behind.
class FailedWrite : public ::testing::Test {
protected:
    // The four long contacts exist only in the store, not on disk, so the file still holds Ann and
    // Bob while any save would write far more.
    void SetUp() override {
        path_ = folder_.file("AddressBook.QRNA");
        old_ = bookOf({kAnn, kBob});
        writeFile(path_, old_);
        store_.SetPath(path_);
        for (const auto* line : {"Cid", "Dan", "Eve", "Fay"}) {
            store_.AddContact(contact(line, "Long-Surname-To-Grow-The-File", "someone@example.org", "abc", "Home"));
        }
    }
    // Only the book's own name may remain in the folder, which shows no temporary file was left
    // behind.
    void expectOldFileWhole() {
        EXPECT_EQ(readFile(path_), old_);
        EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"AddressBook.QRNA"}));
    }

    TempFolder folder_;
    std::string path_;
    std::string old_;
    AddressBookStore store_;
};

// Lowers only the soft RLIMIT_FSIZE, keeping the hard limit, so the destructor can raise it back
// again. SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
// the test process. The destructor restores both the limit and the old handler.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// The save fails with -1 and the rewrite message. The list in memory keeps its four contacts while
// the file keeps the old two.
TEST_F(FailedWrite, SaveThatCannotWriteEverythingKeepsTheOldFile) {
    ui::ScopedHeadlessUi ui;
    ui->answer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    {
        FileSizeLimit limit(64);  // the new content is longer than this
        EXPECT_EQ(store_.SaveAddressBook(), -1);
    }
    EXPECT_EQ(ui->pending(), 0u);
    expectOldFileWhole();
    EXPECT_EQ(store_.contacts().size(), 4u) << "the list stays as changed";
}

// Only five bytes may be added beyond the old file, too few for a whole record. After the failed
// WriteContact and AppendContact, each with its own message, the file must read exactly as before.
TEST_F(FailedWrite, AppendThatCannotWriteKeepsTheOldFile) {
    ui::ScopedHeadlessUi ui;
    ui->answer(ui::kAnswerOk, std::string(text::kWriteOpenFailed));
    ui->answer(ui::kAnswerOk, std::string(text::kAppendOpenFailed));
    {
        FileSizeLimit limit(old_.size() + 5);
        EXPECT_EQ(store_.WriteContact(store_.contacts()[0], 1), -1);
        store_.AppendContact(store_.contacts()[0]);
    }
    EXPECT_EQ(ui->pending(), 0u);
    expectOldFileWhole();
}

// Both the full save and the mode-0 rewrite must fail. The folder, its file and the folder listing
// stay as they were.
TEST_F(FailedWrite, RenameOntoAFolderFailsAndLeavesIt) {
    // The book's name is taken by a folder: the finished temporary cannot be renamed over it.
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
    writeFile(path_ + "/keep.txt", "kept");
    ui::ScopedHeadlessUi ui;
    ui->answer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    ui->answer(ui::kAnswerOk, std::string(text::kWriteOpenFailed));
    EXPECT_EQ(store_.SaveAddressBook(), -1);
    EXPECT_EQ(store_.WriteContact(store_.contacts()[0], 0), -1);
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_EQ(readFile(path_ + "/keep.txt"), "kept");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"AddressBook.QRNA"}));
}

// The book is made read-only. Save, the appending WriteContact and AppendContact each fail with
// their own message, and the file is left whole.
TEST_F(FailedWrite, ReadOnlyBookIsNotReplaced) {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ui::ScopedHeadlessUi ui;
    ui->answer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    ui->answer(ui::kAnswerOk, std::string(text::kWriteOpenFailed));
    ui->answer(ui::kAnswerOk, std::string(text::kAppendOpenFailed));
    EXPECT_EQ(store_.SaveAddressBook(), -1);
    EXPECT_EQ(store_.WriteContact(store_.contacts()[0], 1), -1);
    store_.AppendContact(store_.contacts()[0]);
    EXPECT_EQ(ui->pending(), 0u);
    expectOldFileWhole();
}

// With the path inside a folder that does not exist, the save fails. The old book at its former
// path is untouched and no stray file appears.
TEST_F(FailedWrite, MissingFolderCannotBeOpened) {
    store_.SetPath(folder_.file("no-such-folder/AddressBook.QRNA"));
    ui::ScopedHeadlessUi ui;
    ui->answer(ui::kAnswerOk, std::string(text::kRewriteOpenFailed));
    EXPECT_EQ(store_.SaveAddressBook(), -1);
    EXPECT_EQ(ui->pending(), 0u);
    expectOldFileWhole();
}

// Saving through a symbolic link writes the real file and leaves the link in place. The real file
// keeps its 0640 mode.
TEST(Write, ReplacingKeepsTheBooksPermissionsAndFollowsALink) {
    TempFolder folder;
    const std::string real = folder.file("real.QRNA");
    writeFile(real, bookOf({kAnn}));
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::create_symlink(real, folder.file("AddressBook.QRNA"));
    AddressBookStore store;
    store.SetPath(folder.file("AddressBook.QRNA"));
    store.AddContact(contact("Bob", "Ray", "bob@x.org", "3c4d", "Office"));
    ui::ScopedHeadlessUi ui;
    ASSERT_EQ(store.SaveAddressBook(), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("AddressBook.QRNA")));
    EXPECT_EQ(readFile(real), bookOf({kBob}));
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Matching needs all four fields to be exactly equal, letter case included. Matches are kept in
// list order: ids 1 and 3, skipping the Office entry.
TEST(Chosen, FindsExactMatchesInListOrder) {
    AddressBookStore store;
    store.AddContact(contact("Ann", "Lee", "ann@x.org", "1", "Home"));
    store.AddContact(contact("Ann", "Lee", "ann@x.org", "2", "Office"));
    store.AddContact(contact("Ann", "Lee", "ann@x.org", "3", "Home"));
    store.FindChosenContacts("Ann", "Lee", "ann@x.org", "HOME");
    EXPECT_TRUE(store.chosen().empty()) << "letter case counts";
    store.FindChosenContacts("Ann", "Lee", "ann@x.org", "Home");
    ASSERT_EQ(store.chosen().size(), 2u);
    EXPECT_EQ(store.chosen()[0].computerId.view(), "1");
    EXPECT_EQ(store.chosen()[1].computerId.view(), "3");
    store.ClearChosen();
    EXPECT_TRUE(store.chosen().empty());
}

}  // namespace
}  // namespace selvane::addressbook
