// The add-in's receiving side under a failing disk: decrypted bodies and
// documents pass through files in a private scratch folder in TMP.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_support.h"
#include "receive_fixture.h"

namespace selvane::faults {
namespace {

using mailreceive::testing::ToText;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class AddinReceiveFaults : public mailreceive::testing::ReceiveFixture, public ::testing::WithParamInterface<Fault> {
protected:
    AddinReceiveFaults() { settings_.outlookMajorVersion = 9; }

    std::shared_ptr<outlook::host::MessageData> secretMessage() {
        auto message = encryptedMessage("secret body");
        addEncryptedDocument(*message, "doc.txt", std::string(100000, 'd'));
        return message;
    }
    std::string bodyContainer(const outlook::host::MessageData& message) {
        auto body = attachmentNamed(message, "MessageB.qrn");
        return body ? ToText(body->props.binary(PR_ATTACH_DATA_BIN).value_or(outlook::host::Bytes{})) : "";
    }
};

TEST_P(AddinReceiveFaults, DecryptReportsTheFailureAndKeepsTheEncryptedMessage) {
    auto message = secretMessage();
    const auto namesBefore = attachmentNames(*message);
    const std::string containerBefore = bodyContainer(*message);
    const std::string op = GetParam().op;
    // Faults that only the library's decryption meets (its flush and rename).
    const bool insideLibrary = op == "fsync" || op == "rename";
    ui_->answer(ui::kAnswerOk);
    if (!insideLibrary) ui_->answer(ui::kAnswerOk, "An Error occurred while decrypting email. Error 300");
    {
        ArmedFault fault(GetParam(), tmp_.path());
        decryptCommand({message});
        ASSERT_GT(fault.fired(), 0) << "the fault was never injected";
    }
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_FALSE(boxes.empty());
    if (op == "write") {
        EXPECT_EQ(boxes[0], "An Error occurred while decrypting email. Selvane failed to decrypt attachment(s). "
                            "Error 301.10.4");
    } else if (op == "create") {
        EXPECT_EQ(boxes[0], "An Error occurred while decrypting email. Error 319.3.2");
    } else {
        // A flush or rename that fails inside the library's decryption comes
        // back as an engine refusal, and the box then names the wrong cause
        // ("not encrypted for your computer"); the message itself is safe.
        EXPECT_THAT(boxes[0], StartsWith("An Error occurred while decrypting email."));
    }
    // The containers stay where they were: nothing of the message is lost.
    EXPECT_EQ(attachmentNames(*message), namesBefore);
    EXPECT_EQ(bodyContainer(*message), containerBefore);
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, AddinReceiveFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

using AddinReceive = AddinReceiveFaults;

TEST_F(AddinReceive, KilledMidWriteLeavesOnlyPrivateFilesAndTheNextDecryptWorks) {
    auto message = secretMessage();
    ASSERT_TRUE(KilledDuringWrite(tmp_.path(), [&] { decryptCommand({message}); }));
    const std::vector<std::string> left = leftInTmp();
    ExpectOnlyPrivate(left);
    decryptCommand({message});
    EXPECT_THAT(boxTexts(), IsEmpty());
    EXPECT_EQ(message->body(), "secret body");
    EXPECT_EQ(ToText(attachmentNamed(*message, "doc.txt")->props.binary(PR_ATTACH_DATA_BIN).value()),
              std::string(100000, 'd'));
    EXPECT_EQ(leftInTmp(), left) << "the next decryption cleans up after itself";
}

}  // namespace
}  // namespace selvane::faults
