// Messages encrypted by the sending side come back whole: bodies in each
// format, attachments of every size, an embedded message and an OLE object.
#include <functional>
#include <map>

#include "receive_fixture.h"

namespace selvane::mailreceive::testing {
namespace {

// Round-trip tests: a message is sent through the sending side and decrypted again by the
// receiving side, and every body and attachment is compared with what was composed. sendEncrypted
// opens a compose window, fills it, sends it with host_.send and checks that the message has the
// encrypted notice as its body and .qrn names on its by-value attachments. decryptCommand then
// restores that same message in place. Pattern and AllByteValues supply attachment data: a seeded
// pseudo-random sequence, and every byte value in turn. Both sides run under Outlook major version
// 9.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    unsigned value = seed;
    for (BYTE& b : bytes) {
        // A linear congruential step. Unsigned wraparound is well defined, and bits 16 to 23
        // become the byte, so the same seed always gives the same bytes.
        value = value * 1103515245u + 12345u;
        b = static_cast<BYTE>(value >> 16);
    }
    return bytes;
}

Bytes AllByteValues() {
    Bytes bytes;
    // 4 rounds of values 0 to 255, 1024 bytes in all.
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<BYTE>(value));
    }
    return bytes;
}

class RoundTripTest : public ReceiveFixture {
protected:
    RoundTripTest() {
        settings_.outlookMajorVersion = 9;
        sendSettings_.outlookMajorVersion = 9;
    }
    // Sends the composed message encrypted and returns it from Sent Items.
    std::shared_ptr<MessageData> sendEncrypted(const std::function<void(MessageData&)>& fill) {
        outlook::host::Window& compose = host_.openCompose();
        std::shared_ptr<MessageData> message = compose.message();
        message->props.setString(PR_SUBJECT, "Round trip");
        message->addRecipient(MAPI_TO, "Ann Archer", "ann@example.com");
        fill(*message);
        const outlook::host::SendResult sent = host_.send(compose);
        EXPECT_TRUE(sent.sent) << sent.stoppedAt;
        for (const auto& attachment : message->attachmentList()) {
            // Attachments not stored by value, such as embedded messages and OLE objects, are
            // skipped.
            if (attachment->props.number(PR_ATTACH_METHOD) != ATTACH_BY_VALUE) continue;
            const std::string name = attachment->props.string(PR_ATTACH_FILENAME).value_or("");
            EXPECT_TRUE(name.ends_with(".qrn")) << "not encrypted: " << name;
        }
        EXPECT_EQ(message->body(), mailsend::kEncryptedNotice);
        return message;
    }
    static Bytes data(const MessageData& message, const std::string& name) {
        // A missing attachment records a failure and returns empty data, so the caller's
        // comparison fails instead of crashing.
        auto attachment = attachmentNamed(message, name);
        if (!attachment) {
            ADD_FAILURE() << "no attachment " << name;
            return {};
        }
        // A missing data property reads as empty, which is what empty.txt must give.
        return attachment->props.binary(PR_ATTACH_DATA_BIN).value_or(Bytes{});
    }
};

TEST_F(RoundTripTest, PlainBodyAndAttachmentsOfEverySizeComeBackByteForByte) {
    // CRLF line ends, a tab and the non-ASCII byte 0xE9 all have to survive the trip.
    const std::string body = "Dear Ann,\r\n\r\nThe figures, as promised.\r\n\tTabbed line \xE9t\xE9\r\n";
    const Bytes binary = AllByteValues();
    // 3 MiB plus 17 bytes, so the size is not a round number.
    const Bytes large = Pattern(3 * 1024 * 1024 + 17, 7);
    auto message = sendEncrypted([&](MessageData& m) {
        m.setBody(body);
        // The short name BINARY~1.BIN is paired with the long name binary.bin, and the attachment
        // comes back under the long name.
        m.addFileAttachment("BINARY~1.BIN", binary, "binary.bin");
        m.addFileAttachment("empty.txt", Bytes{});
        m.addFileAttachment("large.dat", large);
    });

    decryptCommand({message});

    // boxTexts().front() is only evaluated when the check fails, that is, when a box exists.
    EXPECT_TRUE(ui_->messageBoxes().empty()) << boxTexts().front();
    EXPECT_EQ(message->body(), body);
    EXPECT_EQ(attachmentNames(*message), (std::vector<std::string>{"binary.bin", "empty.txt", "large.dat"}));
    EXPECT_EQ(data(*message, "binary.bin"), binary);
    EXPECT_EQ(data(*message, "empty.txt"), Bytes{});
    EXPECT_EQ(data(*message, "large.dat"), large);
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(RoundTripTest, HtmlAndRichTextBodiesComeBackInTheirFormat) {
    const std::string html = "<html><body><p>Hello <b>Ann</b></p><br>\r\n</body></html>";
    auto htmlMessage = sendEncrypted([&](MessageData& m) { m.setHtmlBody(html); });
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Dear Ann,\\par {\\b bold} words\\par}";
    auto rtfMessage = sendEncrypted([&](MessageData& m) { m.setRtfBody(rtf); });

    decryptCommand({htmlMessage});
    decryptCommand({rtfMessage});

    EXPECT_TRUE(ui_->messageBoxes().empty()) << boxTexts().front();
    EXPECT_EQ(htmlMessage->htmlBody(), html);
    EXPECT_EQ(rtfMessage->rtfBody(), rtf);
    EXPECT_TRUE(attachmentNames(*htmlMessage).empty());
    EXPECT_TRUE(attachmentNames(*rtfMessage).empty());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(RoundTripTest, AnEmbeddedMessageAndAnOleObjectComeBackWhole) {
    const Bytes oleData = Pattern(70000, 3);
    // Stream names include the \x01 and \x03 prefixes. CONTENTS holds 70000 bytes of patterned
    // data.
    const std::map<std::string, Bytes> streams{
        {"\x01Ole", ToBytes("ole header")},
        {"\x03MailStream", ToBytes("mail stream")},
        {"RichEditFlags", ToBytes("flags")},
        {"CONTENTS", oleData},
    };
    std::shared_ptr<MessageData> inner;
    auto message = sendEncrypted([&](MessageData& m) {
        m.setBody("outer body");
        inner = m.addEmbeddedMessage("Forwarded note");
        inner->setBody("inner body");
        inner->addFileAttachment("inner.doc", ToBytes("inner document"));
        m.addOleAttachment("Picture", streams);
    });
    // The sending side encrypted the object's data stream and the inner message.
    ASSERT_EQ(inner->body(), mailsend::kEncryptedNotice);
    for (const auto& attachment : message->attachmentList()) {
        // Only OLE attachments carry storage, and sending changed their CONTENTS stream.
        if (attachment->storage != nullptr) {
            EXPECT_NE(attachment->storage->streamContents("CONTENTS"), oleData);
        }
    }

    decryptCommand({message});

    EXPECT_TRUE(ui_->messageBoxes().empty()) << boxTexts().front();
    EXPECT_EQ(message->body(), "outer body");
    EXPECT_EQ(inner->body(), "inner body");
    EXPECT_EQ(attachmentNames(*inner), std::vector<std::string>{"inner.doc"});
    EXPECT_EQ(ToText(data(*inner, "inner.doc")), "inner document");
    bool sawOle = false;
    for (const auto& attachment : message->attachmentList()) {
        if (attachment->storage == nullptr) continue;
        sawOle = true;
        // Every stream comes back unchanged, not only the CONTENTS stream.
        for (const auto& [name, bytes] : streams) EXPECT_EQ(attachment->storage->streamContents(name), bytes) << name;
    }
    EXPECT_TRUE(sawOle);
    // No attachment name still carries the .qrn suffix.
    for (const std::string& name : attachmentNames(*message)) {
        EXPECT_EQ(name.find(".qrn"), std::string::npos) << name;
    }
    EXPECT_TRUE(leftInTmp().empty());
}

}  // namespace
}  // namespace selvane::mailreceive::testing
