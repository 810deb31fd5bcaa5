/*
 * Tests the host's in-memory mailbox through the MAPI interface objects built over it. Each test
 * acts through an interface and checks the underlying record directly, or the reverse. The fixture
 * supplies the shared objects: a Mailbox, a message record created in its Inbox, and an IMessage
 * over that record. The tests cover property get, set and delete, body and compressed-RTF streams,
 * attachments, recipients, folder and session entry identifiers, message status and forms.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {
namespace {

using mapi::ComPtr;

// Fields initialize in declaration order, so the mailbox exists before the record is created in
// its Inbox, and both exist before the message object is built over them. Writes through `message`
// show up in `record` and the other way round, which is what every test checks.
class HostStoreObjects : public ::testing::Test {
protected:
    SharedMailbox mailbox = std::make_shared<Mailbox>();
    std::shared_ptr<MessageData> record = mailbox->store.createMessage(*mailbox->store.folder(kInbox));
    ComPtr<IMessage> message{newMessageObject(mailbox, record)};

    std::string readStream(IMAPIProp* object, ULONG tag, ULONG flags = 0) {
        ComPtr<IStream> stream;
        EXPECT_EQ(object->OpenProperty(tag, &IID_IStream, 0, flags, stream.putAs<IUnknown>()), S_OK);
        if (!stream) return "<none>";
        std::vector<BYTE> bytes;
        mapi::readWholeStream(stream.get(), bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // Opens for create and modify by default because only a stream opened for change stores its
    // contents on Commit. A failed ASSERT here ends only this helper, not the calling test.
    void writeStream(IMAPIProp* object, ULONG tag, const std::string& text, ULONG flags = MAPI_CREATE | MAPI_MODIFY) {
        ComPtr<IStream> stream;
        ASSERT_EQ(object->OpenProperty(tag, &IID_IStream, 0, flags, stream.putAs<IUnknown>()), S_OK);
        ULONG written = 0;
        ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
        ASSERT_EQ(stream->Commit(0), S_OK);
    }
};

// Sets four value types (string, long, multi-valued string, binary) and asks for five tags. The
// missing PR_BODY makes GetProps return the warning MAPI_W_ERRORS_RETURNED, yet the count is still
// 5. That slot keeps its property id, its type becomes PT_ERROR and its value is MAPI_E_NOT_FOUND.
TEST_F(HostStoreObjects, PropertiesRoundTripAndMissingOnesComeBackAsErrors) {
    std::string subject = "Budget";
    std::vector<std::string> proxies{"SMTP:a@x.org", "smtp:b@x.org"};
    // These pointers point into the strings of `proxies`, so both vectors must outlive the
    // SetProps call.
    std::vector<LPSTR> proxyPointers{proxies[0].data(), proxies[1].data()};
    BYTE tagBytes[] = {1, 2, 3};
    SPropValue values[4] = {};
    values[0].ulPropTag = PR_SUBJECT;
    values[0].Value.lpszA = subject.data();
    values[1].ulPropTag = PR_RENDERING_POSITION;
    values[1].Value.l = -1;
    values[2].ulPropTag = PR_EMS_AB_PROXY_ADDRESSES;
    values[2].Value.MVszA = {2, proxyPointers.data()};
    values[3].ulPropTag = PR_ATTACH_TAG;
    values[3].Value.bin = {3, tagBytes};
    ASSERT_EQ(message->SetProps(4, values, nullptr), S_OK);
    subject = "changed after the call";  // the store kept its own copy

    SizedSPropTagArray<5> tags{5, {PR_SUBJECT, PR_RENDERING_POSITION, PR_EMS_AB_PROXY_ADDRESSES, PR_ATTACH_TAG, PR_BODY}};
    ULONG count = 0;
    LPSPropValue out = nullptr;
    // `out` is one MAPIAllocateBuffer chain holding the strings and binaries too, so the single
    // MAPIFreeBuffer below releases all of it.
    ASSERT_EQ(message->GetProps(AsTagArray(tags), 0, &count, &out), MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(count, 5u);
    EXPECT_STREQ(out[0].Value.lpszA, "Budget");
    EXPECT_EQ(out[1].Value.l, -1);
    ASSERT_EQ(out[2].Value.MVszA.cValues, 2u);
    EXPECT_STREQ(out[2].Value.MVszA.lppszA[1], "smtp:b@x.org");
    ASSERT_EQ(out[3].Value.bin.cb, 3u);
    EXPECT_EQ(out[3].Value.bin.lpb[2], 3);
    EXPECT_EQ(out[4].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_BODY)));
    EXPECT_EQ(out[4].Value.err, MAPI_E_NOT_FOUND);
    MAPIFreeBuffer(out);

    SizedSPropTagArray<1> doomed{1, {PR_SUBJECT}};
    ASSERT_EQ(message->DeleteProps(AsTagArray(doomed), nullptr), S_OK);
    // Checked on the record itself, to show that DeleteProps reaches the shared data and not just
    // the interface object.
    EXPECT_FALSE(record->props.has(PR_SUBJECT));

    // Asking for a value under another type is a miss, not a reinterpretation.
    SizedSPropTagArray<1> wrongType{1, {CHANGE_PROP_TYPE(PR_RENDERING_POSITION, PT_STRING8)}};
    // `out` was freed above, so reusing it for a second call leaks nothing.
    ASSERT_EQ(message->GetProps(AsTagArray(wrongType), 0, &count, &out), MAPI_W_ERRORS_RETURNED);
    EXPECT_EQ(PROP_TYPE(out[0].ulPropTag), PT_ERROR);
    MAPIFreeBuffer(out);
}

// Record-level setters seed the bodies; the streams must read them back unchanged, and only
// committed writes through a stream opened for change replace them.
TEST_F(HostStoreObjects, BodyStreamsStoreOnCommitOnlyWhenOpenedForChange) {
    record->setBody("plain text");
    record->setHtmlBody("<html><body>hi</body></html>");
    EXPECT_EQ(readStream(message.get(), PR_BODY), "plain text");
    EXPECT_EQ(readStream(message.get(), PR_BODY_HTML), "<html><body>hi</body></html>");

    writeStream(message.get(), PR_BODY, "replaced");
    EXPECT_EQ(record->body(), "replaced");

    // Written but not committed, or opened read-only: the value stays.
    {
        ComPtr<IStream> stream;
        // Flags 0 open the stream read-only. The results of Write and Commit are not checked; only
        // the unchanged record matters.
        ASSERT_EQ(message->OpenProperty(PR_BODY, &IID_IStream, 0, 0, stream.putAs<IUnknown>()), S_OK);
        ULONG written = 0;
        stream->Write("zz", 2, &written);
        stream->Commit(0);
    }
    EXPECT_EQ(record->body(), "replaced");

    // A zero byte ends a text value, as the notice rewrite relies on.
    writeStream(message.get(), PR_BODY, std::string("a\0b", 3));
    EXPECT_EQ(record->body(), "a");

    ComPtr<IStream> missing;
    // The HTML body is erased on the record, so OpenProperty now reports MAPI_E_NOT_FOUND rather
    // than returning an empty stream.
    record->props.erase(PR_BODY_HTML);
    EXPECT_EQ(message->OpenProperty(PR_BODY_HTML, &IID_IStream, 0, 0, missing.putAs<IUnknown>()), MAPI_E_NOT_FOUND);
    // A string property cannot be opened as an IMessage, whatever the flags.
    EXPECT_EQ(message->OpenProperty(PR_SUBJECT, &IID_IMessage, 0, 0, missing.putAs<IUnknown>()),
              MAPI_E_INTERFACE_NOT_SUPPORTED);
}

// The raw PR_RTF_COMPRESSED stream is read and written only through the wrapper. After a write,
// RTFSync with RTF_SYNC_RTF_CHANGED derives PR_BODY from the new RTF.
TEST_F(HostStoreObjects, CompressedRichTextReadsAndWritesThroughTheWrapper) {
    const std::string rtf = "{\\rtf1\\ansi Hello {\\b bold} world\\par}";
    record->setRtfBody(rtf);
    // Confirms that the record's own compress and decompress round trip works before any interface
    // is involved.
    ASSERT_EQ(record->rtfBody(), rtf);
    {
        ComPtr<IStream> stored;
        ASSERT_EQ(message->OpenProperty(PR_RTF_COMPRESSED, &IID_IStream, 0, 0, stored.putAs<IUnknown>()), S_OK);
        ComPtr<IStream> plain;
        ASSERT_EQ(WrapCompressedRTFStream(stored.get(), 0, plain.put()), S_OK);
        std::vector<BYTE> bytes;
        ASSERT_EQ(mapi::readWholeStream(plain.get(), bytes), S_OK);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), rtf);
    }
    const std::string replacement = "{\\rtf1\\ansi New text\\par}";
    {
        ComPtr<IStream> stored;
        // The property stream itself must be opened for create and modify, because the wrapper's
        // Commit writes the compressed form over it and commits it.
        ASSERT_EQ(message->OpenProperty(PR_RTF_COMPRESSED, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY,
                                        stored.putAs<IUnknown>()),
                  S_OK);
        ComPtr<IStream> plain;
        ASSERT_EQ(WrapCompressedRTFStream(stored.get(), MAPI_MODIFY, plain.put()), S_OK);
        ULONG written = 0;
        ASSERT_EQ(plain->Write(replacement.data(), static_cast<ULONG>(replacement.size()), &written), S_OK);
        ASSERT_EQ(plain->Commit(0), S_OK);
    }
    // The block has closed and released both streams, and Commit has already stored the compressed
    // text in the record.
    EXPECT_EQ(record->rtfBody(), replacement);
    ASSERT_EQ(RTFSync(message.get(), RTF_SYNC_RTF_CHANGED, nullptr), S_OK);
    ASSERT_TRUE(record->body().has_value());
    // Only containment is checked, since the plain text taken from RTF may carry characters beyond
    // the words themselves.
    EXPECT_NE(record->body()->find("New text"), std::string::npos);
}

// One attachment of each method, opened the way the add-in opens it.
TEST_F(HostStoreObjects, AttachmentsOfEveryMethod) {
    // Attachments are numbered in the order added (0 by value, 1 embedded, 2 OLE, 3 reference),
    // which the table loop and the OpenAttach numbers below rely on.
    record->addFileAttachment("REPORT~1.DOC", {'d', 'o', 'c'}, "report.doc");
    auto inner = record->addEmbeddedMessage("Forwarded");
    inner->setBody("inner body");
    // The OLE attachment's storage is given as named streams; "CONTENTS" is opened from it below.
    record->addOleAttachment("Picture", {{"\x01Ole", {1}}, {"CONTENTS", {'p', 'i', 'c'}}});
    record->addReferenceAttachment(ATTACH_BY_REFERENCE, "/shared/plan.xls");

    ComPtr<IMAPITable> table;
    ASSERT_EQ(message->GetAttachmentTable(0, table.put()), S_OK);
    SizedSPropTagArray<3> columns{3, {PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_ATTACH_LONG_FILENAME}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    ASSERT_EQ(rows->cRows, 4u);
    const LONG methods[] = {ATTACH_BY_VALUE, ATTACH_EMBEDDED_MSG, ATTACH_OLE, ATTACH_BY_REFERENCE};
    for (ULONG i = 0; i < 4; ++i) {
        // PR_ATTACH_NUM equals the row index because the four attachments were added in that
        // order.
        EXPECT_EQ(rows->aRow[i].lpProps[0].Value.l, static_cast<LONG>(i));
        EXPECT_EQ(rows->aRow[i].lpProps[1].Value.l, methods[i]);
    }
    EXPECT_STREQ(rows->aRow[0].lpProps[2].Value.lpszA, "report.doc");
    // The embedded message has no long filename, so its column comes back as PT_ERROR rather than
    // an empty string.
    EXPECT_EQ(PROP_TYPE(rows->aRow[1].lpProps[2].ulPropTag), PT_ERROR);
    FreeProws(rows);

    ComPtr<IAttach> byValue;
    ASSERT_EQ(message->OpenAttach(0, nullptr, MAPI_BEST_ACCESS, byValue.put()), S_OK);
    EXPECT_EQ(readStream(byValue.get(), PR_ATTACH_DATA_BIN), "doc");

    ComPtr<IAttach> embedded;
    ASSERT_EQ(message->OpenAttach(1, nullptr, MAPI_BEST_ACCESS, embedded.put()), S_OK);
    ComPtr<IMessage> innerMessage;
    ASSERT_EQ(embedded->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_MODIFY, innerMessage.putAs<IUnknown>()),
              S_OK);
    EXPECT_EQ(readStream(innerMessage.get(), PR_BODY), "inner body");
    writeStream(innerMessage.get(), PR_BODY, "changed inside");
    EXPECT_EQ(inner->body(), "changed inside");

    ComPtr<IAttach> ole;
    ASSERT_EQ(message->OpenAttach(2, nullptr, MAPI_BEST_ACCESS, ole.put()), S_OK);
    ComPtr<IStorage> storage;
    ASSERT_EQ(ole->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IStorage, 0, MAPI_MODIFY, storage.putAs<IUnknown>()), S_OK);
    ComPtr<IStream> contents;
    ASSERT_EQ(storage->OpenStream("CONTENTS", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, contents.put()), S_OK);
    std::vector<BYTE> bytes;
    mapi::readWholeStream(contents.get(), bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pic");

    ComPtr<IAttach> reference;
    ASSERT_EQ(message->OpenAttach(3, nullptr, MAPI_BEST_ACCESS, reference.put()), S_OK);
    ComPtr<IStream> noData;
    // A reference attachment holds no PR_ATTACH_DATA_BIN, so the property cannot be opened.
    EXPECT_EQ(reference->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, 0, noData.putAs<IUnknown>()),
              MAPI_E_NOT_FOUND);

    // New attachments take the next number; deleting one leaves the others.
    ComPtr<IAttach> created;
    // 99 is a sentinel, so that reading 4 proves CreateAttach wrote the new number after the
    // existing 0 to 3.
    ULONG number = 99;
    ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, created.put()), S_OK);
    EXPECT_EQ(number, 4u);
    writeStream(created.get(), PR_ATTACH_DATA_BIN, "new data");
    // `attachments` is looked up by attachment number, not by position.
    EXPECT_EQ(record->attachments.at(4)->props.binary(PR_ATTACH_DATA_BIN), (Bytes{'n', 'e', 'w', ' ', 'd', 'a', 't', 'a'}));
    ASSERT_EQ(message->DeleteAttach(0, 0, nullptr, 0), S_OK);
    EXPECT_EQ(message->DeleteAttach(0, 0, nullptr, 0), MAPI_E_NOT_FOUND);
    // Five attachments minus the deleted one leaves 4. Deleting 0 a second time fails, so the
    // remaining numbers are not shifted down to refill it.
    EXPECT_EQ(record->attachments.size(), 4u);
    // An attachment object still open when its attachment is deleted stays usable.
    EXPECT_EQ(readStream(byValue.get(), PR_ATTACH_DATA_BIN), "doc");
}

TEST_F(HostStoreObjects, RecipientTableAndModifyRecipients) {
    // Row ids are given out from 1 in order of addition: Ann 1, Bob 2, and the recipient added
    // through ModifyRecipients 3.
    record->addRecipient(MAPI_TO, "Ann", "ann@example.com");
    record->addRecipient(MAPI_CC, "Bob", "bob@example.com");

    std::string address = "carl@example.com";
    std::string smtp = "SMTP";
    SPropValue added[3] = {};
    added[0].ulPropTag = PR_RECIPIENT_TYPE;
    added[0].Value.l = MAPI_TO;
    added[1].ulPropTag = PR_DISPLAY_NAME;
    added[1].Value.lpszA = address.data();
    added[2].ulPropTag = PR_ADDRTYPE;
    added[2].Value.lpszA = smtp.data();
    ADRLIST addList{1, {{0, 3, added}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, &addList), S_OK);

    SPropValue row{};
    row.ulPropTag = PR_ROWID;
    row.Value.l = 1;  // Ann
    ADRLIST removeList{1, {{0, 1, &row}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_REMOVE, &removeList), S_OK);
    // Row id 1 is gone after the first removal and is not reused, so removing it again fails.
    EXPECT_EQ(message->ModifyRecipients(MODRECIP_REMOVE, &removeList), MAPI_E_NOT_FOUND);

    ComPtr<IMAPITable> table;
    ASSERT_EQ(message->GetRecipientTable(0, table.put()), S_OK);
    SizedSPropTagArray<3> columns{3, {PR_DISPLAY_NAME, PR_ROWID, PR_RECIPIENT_TYPE}};
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows), S_OK);
    // Bob and the added recipient remain, in order of addition, keeping row ids 2 and 3.
    ASSERT_EQ(rows->cRows, 2u);
    EXPECT_STREQ(rows->aRow[0].lpProps[0].Value.lpszA, "Bob");
    EXPECT_EQ(rows->aRow[0].lpProps[1].Value.l, 2);
    EXPECT_STREQ(rows->aRow[1].lpProps[0].Value.lpszA, "carl@example.com");
    EXPECT_EQ(rows->aRow[1].lpProps[1].Value.l, 3);
    EXPECT_EQ(rows->aRow[1].lpProps[2].Value.l, static_cast<LONG>(MAPI_TO));
    FreeProws(rows);

    // Flags 0 replace the whole list.
    ASSERT_EQ(message->ModifyRecipients(0, &addList), S_OK);
    // Replacing with the one-entry list leaves exactly that recipient; Bob is dropped.
    ASSERT_EQ(record->recipients.size(), 1u);
    EXPECT_EQ(record->recipients[0].props.string(PR_DISPLAY_NAME), "carl@example.com");
}

TEST_F(HostStoreObjects, FoldersSessionFormsAndStatus) {
    ComPtr<IMAPISession> session{newSessionObject(mailbox)};
    // `value()` throws if the folder has no PR_ENTRYID.
    const Bytes inboxId = mailbox->store.folder(kInbox)->props.binary(PR_ENTRYID).value();
    ULONG type = 0;
    ComPtr<IMAPIFolder> inbox;
    // The const_cast is there only because OpenEntry takes a non-const entry-identifier pointer.
    ASSERT_EQ(session->OpenEntry(static_cast<ULONG>(inboxId.size()), reinterpret_cast<LPENTRYID>(const_cast<BYTE*>(inboxId.data())),
                                 nullptr, MAPI_BEST_ACCESS, &type, inbox.putAs<IUnknown>()),
              S_OK);
    EXPECT_EQ(type, MAPI_FOLDER);

    // Every folder's parent is the root folder.
    const Bytes parent = mailbox->store.folder(kInbox)->props.binary(PR_PARENT_ENTRYID).value();
    EXPECT_EQ(parent, mailbox->store.folder(kRootFolder)->props.binary(PR_ENTRYID).value());

    Bytes messageId = record->props.binary(PR_ENTRYID).value();
    auto* id = reinterpret_cast<LPENTRYID>(messageId.data());
    const ULONG size = static_cast<ULONG>(messageId.size());
    // 7 is a sentinel, so reading 0 proves SetMessageStatus wrote the previous status.
    ULONG old = 7;
    // The mask and the new value are the same bit, so only MSGSTATUS_HIGHLIGHTED is set.
    ASSERT_EQ(inbox->SetMessageStatus(size, id, MSGSTATUS_HIGHLIGHTED, MSGSTATUS_HIGHLIGHTED, &old), S_OK);
    EXPECT_EQ(old, 0u);
    ULONG status = 0;
    ASSERT_EQ(inbox->GetMessageStatus(size, id, 0, &status), S_OK);
    EXPECT_EQ(status, MSGSTATUS_HIGHLIGHTED);

    ComPtr<IMessage> opened;
    ASSERT_EQ(session->OpenEntry(size, id, nullptr, MAPI_MODIFY | MAPI_BEST_ACCESS, &type, opened.putAs<IUnknown>()), S_OK);
    // Opening by entry identifier reaches the same MessageData the fixture holds, not a copy.
    EXPECT_EQ(messageRecord(opened.get()), record);
    ULONG same = FALSE;
    ASSERT_EQ(session->CompareEntryIDs(size, id, size, id, 0, &same), S_OK);
    EXPECT_EQ(same, static_cast<ULONG>(TRUE));
    // Starts TRUE so that reading FALSE proves the message and folder identifiers were compared.
    ULONG different = TRUE;
    ASSERT_EQ(session->CompareEntryIDs(size, id, static_cast<ULONG>(inboxId.size()),
                                       reinterpret_cast<LPENTRYID>(const_cast<BYTE*>(inboxId.data())), 0, &different),
              S_OK);
    EXPECT_EQ(different, static_cast<ULONG>(FALSE));

    // Moved away, the message is no longer in the Inbox.
    mailbox->store.move(record, *mailbox->store.folder(kDeletedItems));
    // Moving the record out of the Inbox makes the Inbox's status lookup fail. The move also
    // rewrites the message's PR_PARENT_ENTRYID.
    EXPECT_EQ(inbox->GetMessageStatus(size, id, 0, &status), MAPI_E_NOT_FOUND);
    EXPECT_EQ(record->props.binary(PR_PARENT_ENTRYID), mailbox->store.folder(kDeletedItems)->props.binary(PR_ENTRYID));

    ULONG token = 0;
    // PrepareForm hands out the token that ShowForm later uses to find the message. Each
    // successful ShowForm is recorded in `mailbox->shownForms`.
    ASSERT_EQ(session->PrepareForm(nullptr, opened.get(), &token), S_OK);
    char messageClass[] = "IPM.Note";
    ASSERT_EQ(session->ShowForm(0, nullptr, nullptr, nullptr, token, nullptr, 0, 0, MSGFLAG_READ, 1, messageClass), S_OK);
    ASSERT_EQ(mailbox->shownForms.size(), 1u);
    EXPECT_EQ(mailbox->shownForms[0].messageId, record->id);
    EXPECT_EQ(mailbox->shownForms[0].messageClass, "IPM.Note");
    EXPECT_EQ(session->ShowForm(0, nullptr, nullptr, nullptr, token, nullptr, 0, 0, 0, 0, messageClass),
              MAPI_E_INVALID_PARAMETER);

    ComPtr<IMessage> created;
    ASSERT_EQ(inbox->CreateMessage(nullptr, 0, created.put()), S_OK);
    // The fixture's record was moved to Deleted Items, so the one message left in the Inbox is the
    // newly created one.
    EXPECT_EQ(mailbox->store.folder(kInbox)->messages.size(), 1u);
}

}  // namespace
}  // namespace selvane::outlook::host
