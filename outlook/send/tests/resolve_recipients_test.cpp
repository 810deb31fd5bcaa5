// ResolveRecipients over messages of the in-memory Outlook.
#include <gmock/gmock.h>

#include "recipient_rows.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/outlook/host/objects.h"
#include "send_fixture.h"

namespace selvane::mailsend::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Creates a draft in the Drafts folder of the in-memory mailbox and wraps it, with the mailbox's
// address book, as the MAPI objects ResolveRecipients works on. The address book file holds kAnn
// and kBob unless a test rewrites it.
class Resolve : public SendFixture {
protected:
    // All three objects share the fixture's mailbox, so recipients a test adds to draft_ later are
    // seen through message_ when resolve reads the table.
    Resolve() {
        draft_ = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kDrafts));
        message_ = mapi::ComPtr<IMessage>(outlook::host::newMessageObject(host_.sharedMailbox(), draft_));
        book_ = mapi::ComPtr<IAddrBook>(outlook::host::newAddressBookObject(host_.sharedMailbox()));
    }

    // Runs the first pass over the message's recipients as they stand.
    int resolve(int& count) {
        mapi::ComPtr<IMAPITable> table;
        EXPECT_EQ(message_->GetRecipientTable(0, table.put()), S_OK);
        // The row set is handed to rows_ so it outlives this call. resolveAgain runs the second
        // pass over these same rows.
        LPSRowSet raw = nullptr;
        EXPECT_EQ(HrQueryAllRows(table.get(), nullptr, nullptr, nullptr, 0, &raw), S_OK);
        rows_.reset(raw);
        // count starts at the table's row count. ResolveRecipients updates it as rows are dropped
        // or lists are expanded.
        count = static_cast<int>(raw->cRows);
        const ResolveContext context{book_.get(), message_.get(), nullptr, addressBook_.c_str()};
        // Returns 0 when the send may go on and 1 when it is abandoned, as the tests below expect.
        return ResolveRecipients(context, RowsOf(*rows_), count, 0, resolution_);
    }
    // Must follow resolve, because it reuses rows_ and the resolution_ from the first pass. It
    // turns on listRemoval so that lists found in the first pass are taken off the message.
    int resolveAgain(int& count) {
        resolution_.listRemoval = true;
        const ResolveContext context{book_.get(), message_.get(), nullptr, addressBook_.c_str()};
        return ResolveRecipients(context, RowsOf(*rows_), count, 0, resolution_);
    }
    // Returns the computer ids of the resolved contacts, in the order they were recorded.
    std::vector<std::string> resolvedIds() const {
        std::vector<std::string> ids;
        for (const auto* contact : resolution_.resolvedContacts.records()) ids.push_back(contact->computerId);
        return ids;
    }

    std::shared_ptr<MessageData> draft_;
    mapi::ComPtr<IMessage> message_;
    mapi::ComPtr<IAddrBook> book_;
    RowSetPtr rows_;
    Resolution resolution_;
};

// kAnn in both To and Cc yields one contact and one resolved address. The unknown carol address
// keeps both rows, each with its own row id, and count stays at 4.
TEST_F(Resolve, OneContactPerAddressAndDuplicatesAcrossToAndCc) {
    draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
    draft_->addRecipient(MAPI_CC, "Ann again", kAnn.email);
    draft_->addRecipient(MAPI_TO, "Carol", "carol@example.com");
    draft_->addRecipient(MAPI_CC, "Carol", "carol@example.com");
    int count = 0;
    EXPECT_EQ(resolve(count), 0);
    EXPECT_THAT(resolvedIds(), ElementsAre(kAnn.id));
    EXPECT_THAT(resolution_.resolvedAddresses, ElementsAre(kAnn.email));
    EXPECT_THAT(resolution_.unresolvedAddresses, ElementsAre("carol@example.com", "carol@example.com"));
    EXPECT_THAT(resolution_.unresolvedRowIds, ElementsAre(draft_->recipients[2].rowId, draft_->recipients[3].rowId));
    EXPECT_FALSE(resolution_.listSeen);
    EXPECT_EQ(count, 4);
    EXPECT_THAT(ui_->messageBoxes(), IsEmpty());
}

// Worked case: of two rows, one has neither display name nor address. That leaves count at 1, with
// only Bob resolved.
TEST_F(Resolve, RecipientWithoutAddressOrNameIsDroppedFromTheCount) {
    auto& blank = draft_->addRecipient(MAPI_TO, "", "");
    blank.props.erase(PR_DISPLAY_NAME);
    blank.props.erase(PR_EMAIL_ADDRESS);
    draft_->addRecipient(MAPI_TO, "Bob", kBob.email);
    int count = 0;
    EXPECT_EQ(resolve(count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(resolvedIds(), ElementsAre(kBob.id));
    EXPECT_THAT(resolution_.unresolvedAddresses, IsEmpty());
}

TEST_F(Resolve, SeveralContactsForOneAddressAreChosenInTheDialog) {
    // Three contacts share kAnn's address, which sends the user to the choice dialog instead of
    // resolving directly.
    writeAddressBook({kAnn, {"Ann", "Home-PC", kAnn.email, "a2a2a2", "Home"},
                      {"Annabel Longfirstname", "Archer-Worthington-Smythe", kAnn.email, "a3a3a3",
                       "Regional Office X"}});
    draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
    ui_->inDialog("Selvane - Address Book", [](ui::DialogDriver& d) {
        ui::Window& w = d.window();
        // The header shows the address upper-cased, with a space on each side.
        EXPECT_EQ(w.text(CMultipleEntriesDialog::kHeader),
                  "There are two or more entries found for - ' ANN@EXAMPLE.COM ' in the Selvane Addresss Book. "
                  "Please select all intended recipients and click 'OK':");
        ASSERT_EQ(w.itemCount(CMultipleEntriesDialog::kList), 3);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.isItemChecked(CMultipleEntriesDialog::kList, i));
        // Worked cut: the 21-character first name becomes 14 characters, the 25-character last
        // name becomes 21 and the 17-character location becomes 14, joined by tabs.
        EXPECT_EQ(w.itemText(CMultipleEntriesDialog::kList, 2), "Annabel Longfi\tArcher-Worthington-Sm\tRegional Offic");
        // Unchecking all three and clicking OK raises a warning owned by the dialog and keeps the
        // dialog open. The first and third entries are then checked again.
        for (int i = 0; i < 3; ++i) d.toggleItem(CMultipleEntriesDialog::kList, i);
        d.click(ui::kIdOk);
        EXPECT_FALSE(d.ended());
        d.toggleItem(CMultipleEntriesDialog::kList, 0);
        d.toggleItem(CMultipleEntriesDialog::kList, 2);
        d.click(ui::kIdOk);
    }).answer(ui::kAnswerOk);
    int count = 0;
    EXPECT_EQ(resolve(count), 0);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, "You must select atleast one entry and then click 'OK'.");
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(ui_->messageBoxes()[0].ownerCaption, "Selvane - Address Book");
    // The chosen contacts come in list order, and the shared address is recorded once for each
    // chosen contact.
    EXPECT_THAT(resolvedIds(), ElementsAre(kAnn.id, "a3a3a3"));
    EXPECT_THAT(resolution_.resolvedAddresses, ElementsAre(kAnn.email, kAnn.email));
}

TEST_F(Resolve, CancelInTheDialogAbandons) {
    writeAddressBook({kAnn, {"Ann", "Two", kAnn.email, "a2a2a2", "Home"}});
    draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
    // Cancel abandons the whole resolution, so resolve returns 1.
    ui_->inDialog("Selvane - Address Book", [](ui::DialogDriver& d) { d.click(ui::kIdCancel); });
    int count = 0;
    EXPECT_EQ(resolve(count), 1);
}

TEST(CandidateRows, LongValuesAreCut) {
    // Worked cut: a 15-character first name stays whole, while a 16-character one becomes 14
    // characters. The last name loses its surrounding spaces.
    char fifteen[] = "Abcdefghijklmno";
    char sixteen[] = "Abcdefghijklmnop";
    char last[] = "  Baker  ";
    char location[] = "Home";
    AddressBook::ContactInfo whole{fifteen, last, nullptr, nullptr, location};
    EXPECT_EQ(CandidateRowText(whole), "Abcdefghijklmno\tBaker\tHome");
    AddressBook::ContactInfo cut{sixteen, last, nullptr, nullptr, location};
    EXPECT_EQ(CandidateRowText(cut), "Abcdefghijklmn\tBaker\tHome");
}

TEST_F(Resolve, ExchangeRecipientsAreLookedUpUnderTheirPrimarySmtpAddress) {
    auto& book = host_.mailbox().addressBook;
    // Ann's proxy list holds a lower-case entry and an upper-case SMTP entry. The upper-case one
    // is used and matches kAnn's address.
    draft_->addRecipientFrom(book.addExchangeUser("Ann", "/o=Org/cn=ann", {"smtp:old@example.com",
                                                                         "SMTP:ann@example.com"}));
    // Bob has only a lower-case smtp entry, so he is not matched and is reported unresolved under
    // his /o=Org address.
    draft_->addRecipientFrom(book.addExchangeUser("Bob", "/o=Org/cn=bob", {"smtp:bob@example.com"}));
    int count = 0;
    EXPECT_EQ(resolve(count), 0);
    EXPECT_THAT(resolvedIds(), ElementsAre(kAnn.id));
    EXPECT_THAT(resolution_.unresolvedAddresses, ElementsAre("/o=Org/cn=bob"));
}

TEST_F(Resolve, MissingAddressBookAbandons) {
    draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
    // Points the resolver at a file that does not exist. The error box must be answered before
    // resolve returns 1.
    addressBook_ = scratch_.File("nothing-here.QRNA");
    ui_->answer(ui::kAnswerOk);
    int count = 0;
    EXPECT_EQ(resolve(count), 1);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "Couldn't Find Address book. Please make sure that 'AddressBook.QRNA' exists on your system.");
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
}

TEST_F(Resolve, NestedListsExpandInTheFirstPassAndLeaveInTheSecond) {
    auto& book = host_.mailbox().addressBook;
    // Team holds Ann, the nested list Inner and Dave, and Inner holds Bob and Carol. The message
    // has Bob in To and Team in Cc.
    const ULONG ann = book.addMailUser("Ann Archer", kAnn.email).id;
    const ULONG bob = book.addMailUser("Bob Baker", kBob.email).id;
    const ULONG carol = book.addMailUser("Carol", "carol@example.com").id;
    const ULONG dave = book.addMailUser("Dave", "dave@example.com").id;
    const ULONG inner = book.addDistList("Inner", {bob, carol}).id;
    const auto& team = book.addDistList("Team", {ann, inner, dave});
    draft_->addRecipient(MAPI_TO, "Bob", kBob.email);
    draft_->addRecipientFrom(team, MAPI_CC);
    int count = 0;
    EXPECT_EQ(resolve(count), 0);
    EXPECT_TRUE(resolution_.listSeen);
    EXPECT_EQ(count, 2 + 2 + 1);  // Team adds 2, Inner adds 1
    EXPECT_THAT(resolution_.resolvedAddresses, ElementsAre(kBob.email));
    EXPECT_THAT(resolution_.resolvedListAddresses, ElementsAre(kAnn.email));  // Bob was resolved already
    // Carol and Dave are not in the address book file, so each is reported with both address and
    // display name.
    EXPECT_THAT(resolution_.unresolvedListAddresses, ElementsAre("carol@example.com", "dave@example.com"));
    EXPECT_THAT(resolution_.unresolvedListNames, ElementsAre("Carol", "Dave"));
    EXPECT_THAT(resolution_.unresolvedAddresses, IsEmpty());
    // The first pass leaves the message's own rows in place: the Bob row and the Team row are both
    // still there.
    EXPECT_EQ(draft_->recipients.size(), 2u);

    // The second pass removes the list row and leaves only Bob's. The resolved contacts keep Bob
    // from the message and Ann from the list.
    EXPECT_EQ(resolveAgain(count), 0);
    ASSERT_EQ(draft_->recipients.size(), 1u);
    EXPECT_EQ(draft_->recipients[0].props.string(PR_EMAIL_ADDRESS), kBob.email);
    EXPECT_THAT(resolvedIds(), ElementsAre(kBob.id, kAnn.id));
}

TEST_F(Resolve, ListThatCannotBeRemovedAbandons) {
    // An empty list gets through the first pass. In the second pass, removing it then fails on the
    // first ModifyRecipients call.
    draft_->addRecipientFrom(host_.mailbox().addressBook.addDistList("Empty", {}), MAPI_TO);
    int count = 0;
    ASSERT_EQ(resolve(count), 0);
    host_.failures().fail("Message", "ModifyRecipients", 1, E_FAIL);
    ui_->answer(ui::kAnswerOk);
    EXPECT_EQ(resolveAgain(count), 1);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, "An Error occured while encrypting email. Error 202.18");
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
    // This error box has no owner window, unlike the dialog's warning.
    EXPECT_EQ(ui_->messageBoxes()[0].ownerCaption, "");
}

TEST_F(Resolve, ListThatCannotBeReadAbandons) {
    struct Case {
        std::string kind, method, code;
    };
    // Each step of reading a list fails in turn and must produce its own error code.
    for (const Case& c : {Case{"AddrBook", "OpenEntry", "203.3.b"}, Case{"DistList", "GetContentsTable", "203.3.c"},
                          Case{"DistListTable", "QueryRows", "203.3.d"}}) {
        SCOPED_TRACE(c.code);
        // The draft, the resolution and the injected failures carry over between iterations, so
        // each is reset before the next case.
        draft_->recipients.clear();
        const ULONG ann = host_.mailbox().addressBook.addMailUser("Ann", kAnn.email).id;
        draft_->addRecipientFrom(host_.mailbox().addressBook.addDistList("Team", {ann}), MAPI_TO);
        resolution_ = Resolution{};
        host_.failures().clear();
        host_.failures().fail(c.kind, c.method, 1, E_FAIL);
        ui_->answer(ui::kAnswerOk);
        int count = 0;
        EXPECT_EQ(resolve(count), 1);
        ASSERT_FALSE(ui_->messageBoxes().empty());
        EXPECT_EQ(ui_->messageBoxes().back().text,
                  "An Error occurred while encrypting email. Selvane was unable to resolve the email recipients. "
                  "Error " + c.code);
    }
}

}  // namespace
}  // namespace selvane::mailsend::testing
