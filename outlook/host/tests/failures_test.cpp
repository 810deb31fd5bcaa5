/*
 * Exercises the host's FailureTable and the host's MAPI and storage objects that consult it. The
 * table plans failures by object kind and method name. A plan gives an HRESULT or an action for
 * the nth call, counted from when the plan was made, and 0 means every call. check counts each
 * call and returns the planned result, and injected counts the failures delivered. Objects reach
 * the table through the shared Mailbox, so a plan made on mailbox->failures reaches every object
 * built from that mailbox. The MAPI allocator's failAllocationsAfter switch is global, and each
 * test turns it back off with -1.
 */
#include <gtest/gtest.h>

#include <new>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {
namespace {

using mapi::ComPtr;

TEST(HostFailureTable, NthCallEveryCallAndCounting) {
    FailureTable table;
    // Both plans count from this point, so the second and fourth calls fail and the others return
    // S_OK.
    table.fail("Message", "SaveChanges", 2, MAPI_E_OBJECT_CHANGED);
    table.fail("Message", "SaveChanges", 4, E_ACCESSDENIED);
    EXPECT_EQ(table.check("Message", "SaveChanges"), S_OK);
    EXPECT_EQ(table.check("Message", "SaveChanges"), MAPI_E_OBJECT_CHANGED);
    EXPECT_EQ(table.check("Message", "SaveChanges"), S_OK);
    EXPECT_EQ(table.check("Message", "SaveChanges"), E_ACCESSDENIED);
    EXPECT_EQ(table.check("Message", "SaveChanges"), S_OK);
    EXPECT_EQ(table.check("Attach", "SaveChanges"), S_OK);  // another kind
    // Calls are counted whether or not they fail, giving five checks of Message SaveChanges;
    // injected counts only the two that failed.
    EXPECT_EQ(table.calls("Message", "SaveChanges"), 5u);
    EXPECT_EQ(table.injected(), 2u);

    // The nth call counts from when the plan was made.
    table.fail("Message", "SaveChanges", 1, E_FAIL);
    EXPECT_EQ(table.check("Message", "SaveChanges"), E_FAIL);
    // An nth of 0 fails every call, here three in a row.
    table.fail("Folder", "OpenEntry", 0, MAPI_E_NOT_FOUND);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.check("Folder", "OpenEntry"), MAPI_E_NOT_FOUND);

    // A qualified kind counts only its own calls; the plain kind counts all.
    table.fail("Stream 0x1000001E", "Stat", 1, STG_E_ACCESSDENIED);
    // The plan names the qualified kind, so it matches only the second call, whose list holds that
    // kind.
    EXPECT_EQ(table.checkKinds({"Stream 0x1013001E", "Stream"}, "Stat"), S_OK);
    EXPECT_EQ(table.checkKinds({"Stream 0x1000001E", "Stream"}, "Stat"), STG_E_ACCESSDENIED);
    // The plain Stream kind counted both calls.
    EXPECT_EQ(table.calls("Stream", "Stat"), 2u);

    // clear drops both plans and counts: the every-call OpenEntry plan no longer fires, and its
    // count restarts at 1.
    table.clear();
    EXPECT_EQ(table.check("Folder", "OpenEntry"), S_OK);
    EXPECT_EQ(table.calls("Folder", "OpenEntry"), 1u);
}

// Faults that are no HRESULT: an action at the nth call, which may throw out
// of the call or make the allocations after it fail.
TEST(HostFailureTable, ActionsRunAtTheNthCall) {
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    auto record = mailbox->store.createMessage(*mailbox->store.folder(kInbox));
    record->addFileAttachment("a.txt", {'a'});
    ComPtr<IMessage> message{newMessageObject(mailbox, record)};
    FailureTable& failures = *mailbox->failures;

    // The second OpenAttach runs the action, which throws out of the call. The first and third
    // calls succeed, and the throwing call is still counted, giving 3.
    failures.onCall("Message", "OpenAttach", 2, [] { throw std::bad_alloc(); });
    ComPtr<IAttach> attach;
    EXPECT_EQ(message->OpenAttach(0, nullptr, 0, attach.put()), S_OK);
    EXPECT_THROW(message->OpenAttach(0, nullptr, 0, attach.put()), std::bad_alloc);
    EXPECT_EQ(message->OpenAttach(0, nullptr, 0, attach.put()), S_OK);
    EXPECT_EQ(failures.calls("Message", "OpenAttach"), 3u);

    // The call itself still acts; the allocation after it fails.
    failures.onCall("Stream", "Stat", 1, [] { mapi::failAllocationsAfter(0); });
    ComPtr<IStream> data;
    ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, 0, data.putAs<IUnknown>()), S_OK);
    STATSTG stat{};
    // The attachment holds one byte, 'a', so Stat reports a size of 1 even though the planned
    // action has run.
    const HRESULT statResult = data->Stat(&stat, STATFLAG_NONAME);
    void* block = nullptr;
    // With failAllocationsAfter(0) no allocation is allowed, so the first one after the action
    // fails.
    const SCODE allocated = MAPIAllocateBuffer(16, &block);
    // Turned off before any expectation, so later MAPI allocations succeed again.
    mapi::failAllocationsAfter(-1);
    EXPECT_EQ(statResult, S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 1u);
    EXPECT_EQ(allocated, MAPI_E_NOT_ENOUGH_MEMORY);
    // Both actions, the throw and the allocation switch, count as injected failures.
    EXPECT_EQ(failures.injected(), 2u);
}

// Each planned failure reaches the add-in's side of the call unchanged, and
// the call has no effect.
TEST(HostFailureInjection, ObjectsStreamsAndTablesFailOnDemand) {
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    auto record = mailbox->store.createMessage(*mailbox->store.folder(kDrafts));
    record->setBody("text");
    record->setHtmlBody("<body>x</body>");
    record->addFileAttachment("a.txt", {'a'});
    ComPtr<IMessage> message{newMessageObject(mailbox, record)};
    FailureTable& failures = *mailbox->failures;

    failures.fail("Message", "SaveChanges", 1, MAPI_E_OBJECT_CHANGED);
    // The planned first call fails. Only the FORCE_SAVE retry reaches the record, so saves is 1.
    EXPECT_EQ(message->SaveChanges(KEEP_OPEN_READWRITE), MAPI_E_OBJECT_CHANGED);
    EXPECT_EQ(message->SaveChanges(FORCE_SAVE), S_OK);
    EXPECT_EQ(record->saves, 1u);

    failures.fail("Message", "DeleteAttach", 1, E_FAIL);
    EXPECT_EQ(message->DeleteAttach(0, 0, nullptr, 0), E_FAIL);
    // The failed DeleteAttach leaves the single attachment in place.
    EXPECT_EQ(record->attachments.size(), 1u);

    // Only the plain body's stream fails to report its size.
    failures.fail("Stream 0x1000001E", "Stat", 0, STG_E_ACCESSDENIED);
    STATSTG stat{};
    ComPtr<IStream> html;
    ASSERT_EQ(message->OpenProperty(PR_BODY_HTML, &IID_IStream, 0, 0, html.putAs<IUnknown>()), S_OK);
    // The HTML body's stream has a different qualified kind, so the plan does not reach it.
    EXPECT_EQ(html->Stat(&stat, 1), S_OK);
    ComPtr<IStream> body;
    ASSERT_EQ(message->OpenProperty(PR_BODY, &IID_IStream, 0, MAPI_MODIFY, body.putAs<IUnknown>()), S_OK);
    EXPECT_EQ(body->Stat(&stat, 1), STG_E_ACCESSDENIED);
    // A plan on the plain Stream kind also reaches the body stream, which has its own qualified
    // kind.
    failures.fail("Stream", "Commit", 1, STG_E_MEDIUMFULL);
    ULONG written = 0;
    ASSERT_EQ(body->Write("new", 3, &written), S_OK);
    EXPECT_EQ(body->Commit(0), STG_E_MEDIUMFULL);
    // The written bytes were never committed, so the record keeps its old body.
    EXPECT_EQ(record->body(), "text");

    // Rows of the attachment table fail as HrQueryAllRows reads them.
    failures.fail("AttachmentTable", "QueryRows", 1, MAPI_E_CALL_FAILED);
    ComPtr<IMAPITable> table;
    ASSERT_EQ(message->GetAttachmentTable(0, table.put()), S_OK);
    SizedSPropTagArray<1> columns{1, {PR_ATTACH_NUM}};
    LPSRowSet rows = nullptr;
    EXPECT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), MAPI_E_CALL_FAILED);

    // Failures can also hit the call that hands out a table, not only the table's own methods.
    failures.fail("Message", "GetRecipientTable", 1, MAPI_E_NO_ACCESS);
    EXPECT_EQ(message->GetRecipientTable(0, table.put()), MAPI_E_NO_ACCESS);

    // The address book and the session fail by their own names.
    failures.fail("AddrBook", "GetSearchPath", 1, MAPI_E_NOT_ENOUGH_MEMORY);
    ComPtr<IAddrBook> book{newAddressBookObject(mailbox)};
    EXPECT_EQ(book->GetSearchPath(0, &rows), MAPI_E_NOT_ENOUGH_MEMORY);
    failures.fail("Session", "PrepareForm", 1, E_FAIL);
    ComPtr<IMAPISession> session{newSessionObject(mailbox)};
    ULONG token = 0;
    EXPECT_EQ(session->PrepareForm(nullptr, message.get(), &token), E_FAIL);
    // Eight plans fired in this test: SaveChanges, DeleteAttach, Stat, Commit, QueryRows,
    // GetRecipientTable, GetSearchPath and PrepareForm.
    EXPECT_EQ(failures.injected(), 8u);
}

// An OLE object's storage and its streams fail by their own names; the
// object itself stays whole.
TEST(HostFailureInjection, OleStoragesAndTheirStreams) {
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    auto record = mailbox->store.createMessage(*mailbox->store.folder(kDrafts));
    // The OLE attachment's Data stream starts as two 'd' bytes, which the Commit checks below
    // compare against.
    AttachmentData& ole = record->addOleAttachment("Chart", {{"CONTENTS", {'c'}}, {"Data", {'d', 'd'}}});
    ComPtr<IMessage> message{newMessageObject(mailbox, record)};
    ComPtr<IAttach> attach;
    ASSERT_EQ(message->OpenAttach(0, nullptr, MAPI_BEST_ACCESS, attach.put()), S_OK);
    ComPtr<IStorage> storage;
    ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IStorage, 0, MAPI_MODIFY, storage.putAs<IUnknown>()), S_OK);
    FailureTable& failures = *mailbox->failures;

    failures.fail("Storage", "OpenStream", 1, STG_E_FILENOTFOUND);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream("Data", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()),
              STG_E_FILENOTFOUND);
    // The plan covered only the first call, so opening again succeeds.
    ASSERT_EQ(storage->OpenStream("Data", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()), S_OK);
    failures.fail("Stream OLE", "Read", 1, STG_E_READFAULT);
    BYTE buffer[4];
    // read starts at 9, so the check below shows that the failed Read sets it to 0.
    ULONG read = 9;
    EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), STG_E_READFAULT);
    EXPECT_EQ(read, 0u);
    // A plan on the plain Stream kind also reaches streams inside an OLE storage.
    failures.fail("Stream", "Commit", 1, STG_E_MEDIUMFULL);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("xyz", 3, &written), S_OK);
    EXPECT_EQ(stream->Commit(0), STG_E_MEDIUMFULL);
    // The failed Commit leaves the stored stream as it was. The write stays pending, so the next
    // Commit stores "xyz".
    EXPECT_EQ(ole.storage->streamContents("Data"), (Bytes{'d', 'd'}));
    ASSERT_EQ(stream->Commit(0), S_OK);
    EXPECT_EQ(ole.storage->streamContents("Data"), (Bytes{'x', 'y', 'z'}));

    failures.fail("Storage", "EnumElements", 1, E_FAIL);
    IEnumSTATSTG* elements = nullptr;
    EXPECT_EQ(storage->EnumElements(0, nullptr, 0, &elements), E_FAIL);
    ASSERT_EQ(storage->EnumElements(0, nullptr, 0, &elements), S_OK);
    // Only the successful call's enumerator is released.
    elements->Release();
}

// Allocation failures of the MAPI allocator reach the host's hand-outs too.
TEST(HostFailureInjection, AllocationFailuresSurfaceAsErrors) {
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    auto record = mailbox->store.createMessage(*mailbox->store.folder(kInbox));
    record->props.setString(PR_SUBJECT, "x");
    ComPtr<IMessage> message{newMessageObject(mailbox, record)};
    SizedSPropTagArray<1> tags{1, {PR_SUBJECT}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    // failAllocationsAfter(0) makes the first allocation fail, and GetProps needs one for the
    // values it returns.
    mapi::failAllocationsAfter(0);
    const HRESULT hr = message->GetProps(AsTagArray(tags), 0, &count, &values);
    mapi::failAllocationsAfter(-1);
    EXPECT_TRUE(FAILED(hr));
    // On failure GetProps leaves the caller's pointer null, so nothing is freed.
    EXPECT_EQ(values, nullptr);
}

}  // namespace
}  // namespace selvane::outlook::host
