/*
 * Tests the host address book object over a fresh Mailbox in each test, covering name resolution,
 * recipient preparation, the search path and container contents, distribution lists, and malformed
 * entry ids. Inputs are built in MAPI-allocated memory so that the object can replace property
 * arrays as it would for a client, and every returned list or row set is freed with FreePadrlist
 * or FreeProws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {
namespace {

using mapi::ComPtr;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// An address list of one-property entries (display names), in MAPI memory.
LPADRLIST namesToResolve(const std::vector<std::string>& names) {
    LPADRLIST list = nullptr;
    // The list has no entry ids, so every row starts out unresolved.
    MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(names.size())), reinterpret_cast<LPVOID*>(&list));
    list->cEntries = static_cast<ULONG>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        LPSPropValue props = nullptr;
        MAPIAllocateBuffer(2 * sizeof(SPropValue), reinterpret_cast<LPVOID*>(&props));
        props[0].ulPropTag = PR_DISPLAY_NAME;
        // The name is chained to the row's property buffer with MAPIAllocateMore, so freeing that
        // buffer also frees the string.
        MAPIAllocateMore(static_cast<ULONG>(names[i].size() + 1), props, reinterpret_cast<LPVOID*>(&props[0].Value.lpszA));
        std::memcpy(props[0].Value.lpszA, names[i].c_str(), names[i].size() + 1);
        props[1].ulPropTag = PR_RECIPIENT_TYPE;
        props[1].Value.l = MAPI_CC;
        // Two values per row: the display name to resolve, and a recipient type that resolution
        // has to keep.
        list->aEntries[i] = ADRENTRY{0, 2, props};
    }
    return list;
}

std::string text(const ADRENTRY& entry, ULONG tag) {
    LPSPropValue value = PpropFindProp(entry.rgPropVals, entry.cValues, tag);
    // Reads the value as a string, so it only suits string tags; an absent tag shows up as
    // "<missing>".
    return value == nullptr ? "<missing>" : value->Value.lpszA;
}

class HostAddressBook : public ::testing::Test {
protected:
    // The book shares this mailbox, so entries added through data after construction are visible
    // to it.
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    AddressBookData& data = mailbox->addressBook;
    ComPtr<IAddrBook> book{newAddressBookObject(mailbox)};
};

TEST_F(HostAddressBook, ResolveNameFillsMatchesMakesOneOffsAndReportsTheRest) {
    data.addMailUser("Ann Archer", "ann@example.com");
    data.addExchangeUser("Bob Baker", "/o=Org/cn=bob", {"smtp:bob.old@example.com", "SMTP:bob@example.com"});
    data.addMailUser("Chris One", "chris1@example.com");
    data.addMailUser("Chris Two", "chris2@example.com");

    struct Case {
        std::string name;
        HRESULT result;
        std::string address;   // after resolution
        std::string addrType;
    };
    // An address that matches nobody but still resolves becomes an SMTP one-off, whereas a plain
    // name that matches nobody fails.
    const Case cases[] = {
        {"ann archer", S_OK, "ann@example.com", "SMTP"},               // by display name, any case
        {"bob@example.com", S_OK, "/o=Org/cn=bob", "EX"},              // by primary proxy
        {"bob.old@example.com", S_OK, "/o=Org/cn=bob", "EX"},          // by secondary proxy
        {"stranger@example.net", S_OK, "stranger@example.net", "SMTP"},  // one-off
        {"Nobody At All", MAPI_E_NOT_FOUND, "<missing>", "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LPADRLIST list = namesToResolve({c.name});
        EXPECT_EQ(book->ResolveName(0, MAPI_DIALOG, nullptr, list), c.result);
        EXPECT_EQ(text(list->aEntries[0], PR_EMAIL_ADDRESS), c.address);
        EXPECT_EQ(text(list->aEntries[0], PR_ADDRTYPE), c.addrType);
        // The recipient type survives resolution.
        EXPECT_EQ(PpropFindProp(list->aEntries[0].rgPropVals, list->aEntries[0].cValues, PR_RECIPIENT_TYPE)->Value.l,
                  static_cast<LONG>(MAPI_CC));
        FreePadrlist(list);
    }

    // Several matches: ambiguous; resolved entries (with an entry id) are left alone.
    data.addMailUser("Chris", "chris3@example.com");
    data.addMailUser("Chris", "chris4@example.com");
    LPADRLIST list = namesToResolve({"Ann Archer", "Chris"});
    // Ann still resolves within the same call even though the call as a whole reports ambiguity.
    ASSERT_EQ(book->ResolveName(0, 0, nullptr, list), MAPI_E_AMBIGUOUS_RECIP);
    EXPECT_EQ(text(list->aEntries[0], PR_EMAIL_ADDRESS), "ann@example.com");
    const LPSPropValue annProps = list->aEntries[0].rgPropVals;
    ASSERT_EQ(book->ResolveName(0, 0, nullptr, list), MAPI_E_AMBIGUOUS_RECIP);
    // The unchanged pointer shows that an already resolved row is not reallocated on a second
    // pass.
    EXPECT_EQ(list->aEntries[0].rgPropVals, annProps);
    FreePadrlist(list);
}

TEST_F(HostAddressBook, PrepareRecipsPutsTheAskedColumnsFirstAndFillsFromTheBook) {
    data.addExchangeUser("Bob Baker", "/o=Org/cn=bob", {"SMTP:bob@example.com"});
    LPADRLIST list = namesToResolve({"Bob Baker"});
    ASSERT_EQ(book->ResolveName(0, 0, nullptr, list), S_OK);
    // Drop the proxies so that PrepareRecips must fetch them from the entry.
    ADRENTRY& entry = list->aEntries[0];
    for (ULONG i = 0; i < entry.cValues; ++i) {
        // Retagging the value as PT_ERROR hides it without having to reallocate the row.
        if (entry.rgPropVals[i].ulPropTag == PR_EMS_AB_PROXY_ADDRESSES) entry.rgPropVals[i].ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(PR_EMS_AB_PROXY_ADDRESSES));
    }
    SizedSPropTagArray<7> columns{7, {PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_OBJECT_TYPE, PR_ENTRYID, PR_ADDRTYPE,
                                      PR_EMS_AB_PROXY_ADDRESSES, PR_ORIGINAL_DISPLAY_NAME}};
    ASSERT_EQ(book->PrepareRecips(0, AsTagArray(columns), list), S_OK);
    ASSERT_GE(entry.cValues, 7u);
    // The first six requested columns come back in the requested order.
    for (ULONG i = 0; i < 6; ++i) EXPECT_EQ(entry.rgPropVals[i].ulPropTag, columns.aulPropTag[i]) << i;
    EXPECT_STREQ(entry.rgPropVals[5].Value.MVszA.lppszA[0], "SMTP:bob@example.com");
    // A requested column that neither the row nor the entry supplies comes back as a PT_ERROR
    // value.
    EXPECT_EQ(entry.rgPropVals[6].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_ORIGINAL_DISPLAY_NAME)));
    EXPECT_EQ(entry.rgPropVals[2].Value.l, static_cast<LONG>(MAPI_MAILUSER));
    FreePadrlist(list);
}

TEST_F(HostAddressBook, SearchPathLeadsToTheGlobalListAndItsContents) {
    // A second container holds "Private", so the Global Address List contents must leave that
    // entry out.
    const ULONG contacts = data.addContainer("Contacts", 0x00050000);
    data.addMailUser("Ann Archer", "ann@example.com");
    data.addMailUser("Private", "private@example.com", contacts);

    LPSRowSet path = nullptr;
    ASSERT_EQ(book->GetSearchPath(0, &path), S_OK);
    // The path lists the Global Address List first, then the added container.
    ASSERT_EQ(path->cRows, 2u);
    const SRow& gal = path->aRow[0];
    EXPECT_EQ(PpropFindProp(gal.lpProps, gal.cValues, PR_DISPLAY_TYPE)->Value.l, static_cast<LONG>(DT_GLOBAL));
    const LPSPropValue id = PpropFindProp(gal.lpProps, gal.cValues, PR_ENTRYID);
    ASSERT_NE(id, nullptr);
    ULONG type = 0;
    ComPtr<IABContainer> container;
    ASSERT_EQ(book->OpenEntry(id->Value.bin.cb, reinterpret_cast<LPENTRYID>(id->Value.bin.lpb), nullptr, 0, &type,
                              container.putAs<IUnknown>()),
              S_OK);
    // The path is freed only after OpenEntry, because id points into its memory.
    FreeProws(path);
    EXPECT_EQ(type, MAPI_ABCONT);
    ComPtr<IMAPITable> table;
    ASSERT_EQ(container->GetContentsTable(0, table.put()), S_OK);
    SizedSPropTagArray<1> columns{1, {PR_EMAIL_ADDRESS}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    // Only Ann remains, since "Private" belongs to the other container.
    ASSERT_EQ(rows->cRows, 1u);
    EXPECT_STREQ(rows->aRow[0].lpProps[0].Value.lpszA, "ann@example.com");
    FreeProws(rows);
}

TEST_F(HostAddressBook, DistributionListsOpenAndExpandNestedOnce) {
    const ULONG ann = data.addMailUser("Ann", "ann@example.com").id;
    const ULONG bob = data.addExchangeUser("Bob", "/o=Org/cn=bob", {"smtp:b2@example.com", "SMTP:bob@example.com"}).id;
    const ULONG carl = data.addMailUser("Carl", "carl@example.com").id;
    AddressEntry& inner = data.addDistList("Inner", {carl});
    AddressEntry& outer = data.addDistList("Team", {ann, bob, inner.id});
    // The inner list now points back at the outer one, so expansion has to stop at lists it has
    // already seen.
    inner.members.push_back(outer.id);  // a loop back to the outer list

    EXPECT_THAT(data.expand(outer.id), ElementsAre("ann@example.com", "bob@example.com", "carl@example.com"));
    // An ordinary user is not a list, so expanding it gives nothing.
    EXPECT_THAT(data.expand(ann), ::testing::IsEmpty());

    const Bytes id = outer.entryId();
    ULONG type = 0;
    ComPtr<IDistList> list;
    ASSERT_EQ(book->OpenEntry(static_cast<ULONG>(id.size()), reinterpret_cast<LPENTRYID>(const_cast<BYTE*>(id.data())),
                              &IID_IDistList, 0, &type, list.putAs<IUnknown>()),
              S_OK);
    EXPECT_EQ(type, MAPI_DISTLIST);
    ComPtr<IMAPITable> members;
    ASSERT_EQ(list->GetContentsTable(0, members.put()), S_OK);
    SizedSPropTagArray<3> columns{3, {PR_DISPLAY_NAME, PR_OBJECT_TYPE, PR_ENTRYID}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(members.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    // The contents table shows the three direct members without flattening the nested list.
    ASSERT_EQ(rows->cRows, 3u);
    std::vector<std::string> names;
    for (ULONG i = 0; i < rows->cRows; ++i) names.emplace_back(rows->aRow[i].lpProps[0].Value.lpszA);
    EXPECT_THAT(names, UnorderedElementsAre("Ann", "Bob", "Inner"));
    // This line relies on Inner being the third row, even though the name check above does not
    // depend on order.
    EXPECT_EQ(rows->aRow[2].lpProps[1].Value.l, static_cast<LONG>(MAPI_DISTLIST));
    // The nested list opens through the list it sits in.
    const SBinary& innerId = rows->aRow[2].lpProps[2].Value.bin;
    ComPtr<IDistList> nested;
    ASSERT_EQ(list->OpenEntry(innerId.cb, reinterpret_cast<LPENTRYID>(innerId.lpb), &IID_IDistList, 0, &type,
                              nested.putAs<IUnknown>()),
              S_OK);
    // The rows are freed only after the nested open, because innerId points into them.
    FreeProws(rows);
    ComPtr<IMAPITable> nestedMembers;
    ASSERT_EQ(nested->GetContentsTable(0, nestedMembers.put()), S_OK);
    ULONG count = 0;
    ASSERT_EQ(nestedMembers->GetRowCount(0, &count), S_OK);
    // Inner holds Carl plus the loop member that points back to Team, so it reports two rows.
    EXPECT_EQ(count, 2u);

    // Zero flags and the right length for a numbered id, yet no object matches, so OpenEntry
    // answers MAPI_E_NOT_FOUND.
    BYTE bogus[] = {0, 0, 0, 0, 'A', 0x7F, 0, 0, 0};
    EXPECT_EQ(book->OpenEntry(sizeof bogus, reinterpret_cast<LPENTRYID>(bogus), nullptr, 0, &type, list.putAs<IUnknown>()),
              MAPI_E_NOT_FOUND);
    // Two bytes are shorter than the five-byte header and cannot be parsed, so OpenEntry answers
    // MAPI_E_INVALID_ENTRYID.
    BYTE garbage[] = {9, 9};
    EXPECT_EQ(book->OpenEntry(sizeof garbage, reinterpret_cast<LPENTRYID>(garbage), nullptr, 0, &type,
                              list.putAs<IUnknown>()),
              MAPI_E_INVALID_ENTRYID);
}

}  // namespace
}  // namespace selvane::outlook::host
