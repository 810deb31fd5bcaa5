// What the desktop program writes, the SDK's queries read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Selvane_API.h"
#include "book_fixture.h"
#include "selvane/ui/headless.h"

namespace selvane::addressbook {
namespace {

using testing::contact;
using testing::TempFolder;

// The fields are freed with std::free and the struct with delete, the pairing this test uses for
// what the SDK queries return. A null pointer is ignored.
void release(AddressBook::ContactInfo* info) {
    if (info == nullptr) return;
    for (char* field : {info->firstName, info->lastName, info->email, info->computerId, info->location}) {
        std::free(field);
    }
    delete info;
}

// Frees each ContactInfo in the vector, then the vector itself.
void release(std::vector<AddressBook::ContactInfo*> const* infos) {
    if (infos == nullptr) return;
    for (auto* info : *infos) release(info);
    delete infos;
}

// Two contacts are saved through SaveAddressBook and a third is appended through WriteContact with
// mode 1, so the ids come back in file order. The longest contact has fields of 40, 40, 150, 12
// and 30 characters.
TEST(SdkRoundTrip, QueriesReadWhatTheStoreSaved) {
    TempFolder folder;
    const std::string path = folder.file("AddressBook.QRNA");
    const auto longest = contact(std::string(40, 'f'), std::string(40, 'l'), std::string(146, 'e') + "@x.o",
                                 "123456789abc", std::string(30, 'o'));
    AddressBookStore store;
    store.SetPath(path);
    ui::ScopedHeadlessUi ui;
    store.AddContact(contact("Ann", "Lee", "ann@x.org", "1a2b", "Home"));
    store.AddContact(longest);
    ASSERT_EQ(store.SaveAddressBook(), 1);
    ASSERT_EQ(store.WriteContact(contact("Ann", "Lee", "ann@x.org", "3c4d", "Office"), 1), 1);

    const auto* ids = GetContacts(path.c_str(), nullptr);
    ASSERT_NE(ids, nullptr);
    std::vector<std::string> idTexts;
    for (char* id : *ids) {
        // A null id is recorded as "(null)", so the comparison shows it instead of failing inside
        // the std::string constructor.
        idTexts.emplace_back(id != nullptr ? id : "(null)");
        std::free(id);
    }
    delete ids;
    EXPECT_EQ(idTexts, (std::vector<std::string>{"1a2b", "123456789abc", "3c4d"}));

    // The e-mail is given in different letter case, and both of Ann's entries come back in file
    // order.
    const auto* anns = GetContactInfosFromEmail("ANN@x.org", path.c_str(), nullptr);
    ASSERT_NE(anns, nullptr);
    ASSERT_EQ(anns->size(), 2u);
    EXPECT_STREQ((*anns)[0]->location, "Home");
    EXPECT_STREQ((*anns)[1]->location, "Office");
    release(anns);

    const auto* found = GetContactInfo("123456789abc", path.c_str(), nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->firstName), longest.firstName.view());
    EXPECT_EQ(std::string(found->email), longest.email.view());
    EXPECT_EQ(std::string(found->location), longest.location.view());
    // The query returns a pointer to const, but release must free and delete it, hence the cast.
    release(const_cast<AddressBook::ContactInfo*>(found));
}

}  // namespace
}  // namespace selvane::addressbook
