// A program asks the SDK about the address book over and over while selvane,
// in another process, saves that book a thousand times: every answer is
// whole, never a book cut short or half old and half new.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Selvane_API.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "user_home.h"

namespace selvane::e2e {
namespace {

using platform::testing::ReadFileContent;

constexpr int kOtherContacts = 300;
constexpr int kSaves = 1000;
constexpr const char* kEditedId = "abc0";

std::string OtherId(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", 0x10000 + k);
    return text;
}

std::string Generation(int n) { return "gen" + std::to_string(n) + "@example.org"; }

// The book before any save: the contact being edited sorts first in the
// edit window's list, so it stays the one shown after every save.
std::string InitialBook() {
    std::string book = std::string("Aaron,Aardvark,") + Generation(0) + "," + kEditedId + ",Home";
    for (int k = 0; k < kOtherContacts; ++k) {
        book += "\nPerson" + std::to_string(k) + ",Surname" + std::to_string(k) + ",p" + std::to_string(k) +
                "@example.net," + OtherId(k) + ",Office";
    }
    return book;
}

// Selvane's main window, its address book, then the edit window saving a new
// e-mail address for the first contact, kSaves times.
std::string SavingScript() {
    std::string script =
        "dialog \"Selvane\"\n"
        "  click \"&Address Book\"\n"
        "  click \"E&xit\"\n"
        "dialog \"Selvane - Address Book\"\n"
        "  click \"Edit Address\"\n"
        "  click \"&Close\"\n"
        "dialog \"Selvane - Edit Address\"\n"
        "  expect 1103 text \"" + Generation(0) + "\"\n";
    for (int n = 1; n <= kSaves; ++n) {
        script += "  type 1103 \"" + Generation(n) + "\"\n  click \"&Save Changes\"\n";
    }
    return script + "  click \"&Close\"\n";
}

void Release(const AddressBook::ContactInfo* contact) {
    if (contact == nullptr) return;
    for (char* field : {contact->firstName, contact->lastName, contact->email, contact->computerId, contact->location})
        std::free(field);
    delete contact;
}

// One round of queries; the generation of the edited contact it saw, or -1
// (with a test failure) when an answer was not a whole book.
int QueryOnce(const std::string& book, const std::set<std::string>& expectedIds) {
    auto const* ids = GetContacts(book.c_str(), nullptr);
    if (ids == nullptr) {
        ADD_FAILURE() << "GetContacts found no book";
        return -1;
    }
    std::multiset<std::string> seen;
    for (char* id : *ids) {
        seen.insert(id == nullptr ? "(none)" : id);
        std::free(id);
    }
    delete ids;
    if (seen != std::multiset<std::string>(expectedIds.begin(), expectedIds.end())) {
        ADD_FAILURE() << "GetContacts answered " << seen.size() << " Computer IDs";
        return -1;
    }

    const AddressBook::ContactInfo* edited = GetContactInfo(kEditedId, book.c_str(), nullptr);
    int generation = -1;
    if (edited == nullptr || edited->firstName == nullptr || edited->lastName == nullptr ||
        edited->email == nullptr || edited->location == nullptr || std::string(edited->firstName) != "Aaron" ||
        std::string(edited->lastName) != "Aardvark" || std::string(edited->location) != "Home" ||
        std::sscanf(edited->email, "gen%d@example.org", &generation) != 1 ||
        Generation(generation) != edited->email) {
        ADD_FAILURE() << "GetContactInfo answered " << (edited && edited->email ? edited->email : "(nothing)");
        generation = -1;
    }
    Release(edited);
    return generation;
}

TEST(EndToEnd, EverySdkQueryWhileSelvaneSavesAThousandTimesSeesAWholeBook) {
    UserHome owner("office-pc-8899aabbccddeeff");
    owner.installSuite({"selvane"});
    WriteFile(owner.addressBook(), InitialBook());
    std::set<std::string> expectedIds{kEditedId};
    for (int k = 0; k < kOtherContacts; ++k) expectedIds.insert(OtherId(k));

    ScriptedRun selvane(owner, "selvane", {}, SavingScript(), "selvane");
    ASSERT_TRUE(selvane.started());
    int queries = 0;
    int failures = 0;
    int latest = 0;
    std::set<int> generations;
    while (selvane.running() && failures < 5) {
        const int generation = QueryOnce(owner.addressBook(), expectedIds);
        ++queries;
        if (generation < 0) {
            ++failures;
            continue;
        }
        // Saves replace the book whole and in order: never an older one again.
        if (generation < latest) {
            ADD_FAILURE() << "book " << generation << " seen after book " << latest;
            ++failures;
        }
        latest = std::max(latest, generation);
        generations.insert(generation);
    }
    EXPECT_EQ(selvane.wait(), 0) << selvane.log();
    EXPECT_EQ(failures, 0);
    // The queries did overlap the saves.
    EXPECT_GT(generations.size(), 10u) << queries << " queries";
    EXPECT_EQ(QueryOnce(owner.addressBook(), expectedIds), kSaves);
    std::printf("%d queries saw %zu of the %d saved books\n", queries, generations.size(), kSaves + 1);
}

}  // namespace
}  // namespace selvane::e2e
