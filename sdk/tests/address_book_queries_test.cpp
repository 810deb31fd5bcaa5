// The query exports over address-book files in a scratch folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Selvane_API.h"
#include "support/sdk_test_support.h"

namespace selvane::sdk::testing {
namespace {

// Ann has two records that share an e-mail, so e-mail queries return both, while Computer ID
// queries tell them apart.
const Contact kAnnHome{"Ann", "Lee", "ann@example.org", "1a2b3c", "Home"};
const Contact kAnnOffice{"Ann", "Lee", "ann@example.org", "99ff", "Office"};
const Contact kBob{"Bob", "Ray", "bob@example.org", "abc", "Laptop"};

// E-mail queries hand back each matching record's e-mail in upper case, so expected contacts are
// converted the same way.
Contact withUpperEmail(Contact contact) {
    for (char& c : *contact.email) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return contact;
}

class AddressBookQueries : public ::testing::Test {
protected:
    // Writes the book and returns its path.
    std::string book(const std::string& content) {
        // The counter gives each book its own file, so one test can write several books without
        // overwriting an earlier one.
        const std::string path = folder_.file("book" + std::to_string(++books_) + ".QRNA");
        writeFile(path, content);
        return path;
    }
    std::string missing() const { return folder_.file("missing.QRNA"); }

    // As the desktop program writes it: a line break before every record.
    static constexpr const char* kWritten =
        "\nAnn,Lee,ann@example.org,1a2b3c,Home"
        "\nAnn,Lee,ann@example.org,99ff,Office"
        "\nBob,Ray,bob@example.org,abc,Laptop";

    TempFolder folder_;
    int books_ = 0;
};

TEST_F(AddressBookQueries, EmailIgnoresLetterCaseAndReturnsItUpperCased) {
    const auto path = book(kWritten);
    // The key differs from the stored e-mail only in letter case, yet both Ann records come back,
    // in file order.
    const auto found = takeContacts(GetContactInfosFromEmail("ANN@Example.ORG", path.c_str(), nullptr));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::vector<Contact>{withUpperEmail(kAnnHome), withUpperEmail(kAnnOffice)}));
    // GetContactID answers with the first matching record's Computer ID, which is Home's 1a2b3c,
    // not Office's 99ff.
    EXPECT_EQ(takeString(GetContactID("ann@EXAMPLE.org", path.c_str(), nullptr)), "1a2b3c");
    EXPECT_EQ(takeString(GetContactID("nobody@example.org", path.c_str(), nullptr)), std::nullopt);
    // No match gives an empty list, not null; null is what an unreadable file gives.
    EXPECT_EQ(takeContacts(GetContactInfosFromEmail("nobody@example.org", path.c_str(), nullptr)),
              std::vector<Contact>{});
}

TEST_F(AddressBookQueries, ComputerIdMatchesExactlyAndTheFirstRecordWins) {
    // A later record that reuses abc must not replace Bob's, and the Computer ID must match whole
    // and in the same letter case.
    const auto path = book(kWritten + std::string("\nBob,Other,b2@example.org,abc,Home"));
    EXPECT_EQ(takeContact(GetContactInfo("abc", path.c_str(), nullptr)), kBob);
    EXPECT_EQ(takeContact(GetContactInfo("ABC", path.c_str(), nullptr)), std::nullopt);
    EXPECT_EQ(takeContact(GetContactInfo("1A2B3C", path.c_str(), nullptr)), std::nullopt);
    EXPECT_EQ(takeContact(GetContactInfo("1a2b", path.c_str(), nullptr)), std::nullopt);
}

TEST_F(AddressBookQueries, ContactInfosReturnsEachMatchingRecordOnceInFileOrder) {
    const auto path = book(kWritten);
    // The list holds a repeated id, an unknown one and a null entry, yet each matching record
    // comes back once, in file order (Ann before Bob) rather than the order asked.
    char idA[] = "abc", idB[] = "1a2b3c", idC[] = "abc", unknown[] = "777";
    const std::vector<char*> ids = {idA, idB, idC, unknown, nullptr};
    EXPECT_EQ(takeContacts(GetContactInfos(&ids, path.c_str(), nullptr)),
              (std::vector<Contact>{kAnnHome, kBob}));
    const std::vector<char*> none;
    // An empty id list gives an empty result, not null.
    EXPECT_EQ(takeContacts(GetContactInfos(&none, path.c_str(), nullptr)), std::vector<Contact>{});
}

TEST_F(AddressBookQueries, ContactsListsEveryComputerIdWithNullForShortLines) {
    // Line two has three fields and ",,," has no non-empty field; each still counts as a record,
    // but one without a Computer ID, so it gives a null entry in its place.
    const auto path = book("\nAnn,Lee,ann@example.org,1a2b3c,Home\nOnly,Three,fields\n,,,\nBob,Ray,bob@example.org,abc");
    EXPECT_EQ(takeStrings(GetContacts(path.c_str(), nullptr)),
              (std::vector<Field>{"1a2b3c", std::nullopt, std::nullopt, "abc"}));
}

TEST_F(AddressBookQueries, LineEndingsAndLeadingOrTrailingBreaksDoNotChangeResults) {
    // The same three records with different breaks: a trailing break, CRLF with a blank line, tabs
    // as separators on one line, and several blank lines. Empty lines make no record, so every
    // list stays at three.
    const std::vector<std::string> variants = {
        kWritten,
        std::string(kWritten) + "\n",
        "\r\nAnn,Lee,ann@example.org,1a2b3c,Home\r\nAnn,Lee,ann@example.org,99ff,Office\r\n\r\n"
        "Bob,Ray,bob@example.org,abc,Laptop\r\n",
        "Ann\tLee\tann@example.org\t1a2b3c\tHome\n\n\nAnn,Lee,ann@example.org,99ff,Office\nBob,Ray,bob@example.org,abc,Laptop",
    };
    for (const auto& content : variants) {
        const auto path = book(content);
        EXPECT_EQ(takeStrings(GetContacts(path.c_str(), nullptr)), (std::vector<Field>{"1a2b3c", "99ff", "abc"}));
        EXPECT_EQ(takeContact(GetContactInfo("abc", path.c_str(), nullptr)), kBob);
        EXPECT_EQ(takeContacts(GetContactInfosFromEmail("bob@example.org", path.c_str(), nullptr)),
                  std::vector<Contact>{withUpperEmail(kBob)});
    }
}

TEST_F(AddressBookQueries, LenientLinesShiftCollapsedFieldsAndIgnoreExtras) {
    struct Case {
        const char* name;
        std::string line;
        const char* computerIdKey;
        Contact expected;
    };
    // An empty field does not keep its place; later fields move up. With an empty last name,
    // "Home" lands in the Computer ID slot and is the key that finds the record.
    const std::vector<Case> cases = {
        {"empty last name moves later fields up", "Ann,,ann@example.org,1a2b3c,Home", "Home",
         {"Ann", "ann@example.org", "1a2b3c", "Home", std::nullopt}},
        {"sixth field ignored", "Ann,Lee,ann@example.org,1a2b3c,Home,Extra", "1a2b3c", kAnnHome},
        {"no validation of lengths or digits", "A,B,not-an-address,XYZ-not-hex,Somewhere far", "XYZ-not-hex",
         {"A", "B", "not-an-address", "XYZ-not-hex", "Somewhere far"}},
        {"four fields leave location null", "Ann,Lee,ann@example.org,1a2b3c", "1a2b3c",
         {"Ann", "Lee", "ann@example.org", "1a2b3c", std::nullopt}},
    };
    for (const auto& c : cases) {
        // The leading line break matches the format the desktop program writes.
        const auto path = book("\n" + c.line);
        EXPECT_EQ(takeContact(GetContactInfo(c.computerIdKey, path.c_str(), nullptr)), c.expected) << c.name;
    }
}

TEST_F(AddressBookQueries, RecordWithoutTheComparedFieldNeverMatches) {
    // Ann has no e-mail field and Bob has no Computer ID. A search for Lee must not hit Ann's last
    // name. Bob is found by e-mail, but GetContactID gives null because his record has no Computer
    // ID.
    const auto path = book("\nAnn,Lee\nBob,Ray,bob@example.org");
    EXPECT_EQ(takeContacts(GetContactInfosFromEmail("Lee", path.c_str(), nullptr)), std::vector<Contact>{});
    const auto short3 = takeContacts(GetContactInfosFromEmail("BOB@example.org", path.c_str(), nullptr));
    EXPECT_EQ(short3, (std::vector<Contact>{{"Bob", "Ray", "BOB@EXAMPLE.ORG", std::nullopt, std::nullopt}}));
    EXPECT_EQ(takeString(GetContactID("bob@example.org", path.c_str(), nullptr)), std::nullopt);
}

TEST_F(AddressBookQueries, LongRecordsAreReadWholeAndRecordsAfterThemStillCount) {
    // Field lengths 40 + 40 + 150 + 12 + 30 plus four commas make 276 characters.
    const Contact longest{std::string(40, 'F'), std::string(40, 'L'), std::string(146, 'e') + "@x.y",
                          std::string(12, 'a'), std::string(30, 'H')};
    const std::string longLine = *longest.firstName + "," + *longest.lastName + "," + *longest.email + "," +
                                 *longest.computerId + "," + *longest.location;
    ASSERT_EQ(longLine.size(), 276u);
    // A 1000-character first field checks that a long line is neither cut nor dropped, and Bob
    // after it checks that later lines are still read.
    const std::string hugeLine = std::string(1000, 'x') + ",y,huge@example.org,beef,Far";
    const auto path = book("\n" + longLine + "\n" + hugeLine + "\nBob,Ray,bob@example.org,abc,Laptop");
    EXPECT_EQ(takeContact(GetContactInfo("aaaaaaaaaaaa", path.c_str(), nullptr)), longest);
    EXPECT_EQ(takeStrings(GetContacts(path.c_str(), nullptr)), (std::vector<Field>{"aaaaaaaaaaaa", "beef", "abc"}));
}

TEST_F(AddressBookQueries, MissingOrUnreadableFileGivesNullFromEveryQuery) {
    char id[] = "abc";
    const std::vector<char*> ids = {id};
    // A missing file and a folder both count as unreadable; the folder case needs the reader's
    // is_directory check, because a folder can open as a stream.
    for (const std::string& path : {missing(), folder_.path().string()}) {
        EXPECT_EQ(GetContacts(path.c_str(), nullptr), nullptr) << path;
        EXPECT_EQ(GetContactInfosFromEmail("bob@example.org", path.c_str(), nullptr), nullptr) << path;
        EXPECT_EQ(GetContactID("bob@example.org", path.c_str(), nullptr), nullptr) << path;
        EXPECT_EQ(GetContactInfo("abc", path.c_str(), nullptr), nullptr) << path;
        EXPECT_EQ(GetContactInfos(&ids, path.c_str(), nullptr), nullptr) << path;
    }
}

TEST_F(AddressBookQueries, NullKeys) {
    const auto path = book(kWritten);
    // A null e-mail gives an empty vector without reading the file, so even a
    // missing file gives one.
    EXPECT_EQ(takeContacts(GetContactInfosFromEmail(nullptr, missing().c_str(), nullptr)), std::vector<Contact>{});
    // These null keys give null, unlike the null e-mail's empty vector.
    EXPECT_EQ(GetContactID(nullptr, path.c_str(), nullptr), nullptr);
    EXPECT_EQ(GetContactInfo(nullptr, path.c_str(), nullptr), nullptr);
    EXPECT_EQ(GetContactInfos(nullptr, path.c_str(), nullptr), nullptr);
}

TEST_F(AddressBookQueries, EachCallSeesTheFileAsItIsNow) {
    const auto path = book(kWritten);
    // The first query sees no 5e5e. After the file is rewritten, the same path finds the new
    // record, so each call reads the file afresh.
    EXPECT_EQ(takeContact(GetContactInfo("5e5e", path.c_str(), nullptr)), std::nullopt);
    writeFile(path, std::string(kWritten) + "\nCid,New,cid@example.org,5e5e,Home");
    EXPECT_EQ(takeContact(GetContactInfo("5e5e", path.c_str(), nullptr)),
              (Contact{"Cid", "New", "cid@example.org", "5e5e", "Home"}));
}

}  // namespace
}  // namespace selvane::sdk::testing
