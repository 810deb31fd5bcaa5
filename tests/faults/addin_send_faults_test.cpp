// The add-in's working files on the sending side under a failing disk: the
// scratch folder in TMP where bodies and attachments are encrypted, and the
// contact file of Send Contact Information.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


#include "fault_support.h"
#include "selvane/mailward/mails.h"
#include "selvane/platform/testing/call_record.h"
#include "send_fixture.h"

namespace selvane::faults {
namespace {

using mailsend::testing::kAnn;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class AddinSendFaults : public mailsend::testing::SendFixture, public ::testing::WithParamInterface<Fault> {
protected:
    void secretMessage() {
        compose();
        message().addRecipient(MAPI_TO, "Ann", kAnn.email);
        message().setBody("secret body");
        message().addFileAttachment("report.doc", bytes(std::string(100000, 'r')));
    }
};

TEST_P(AddinSendFaults, SendStopsWithAMessageAndNothingIsLeft) {
    secretMessage();
    ui_->answer(ui::kAnswerOk);
    {
        ArmedFault fault(GetParam(), tmp_.path());
        EXPECT_FALSE(send().sent) << "a message whose encryption failed must not go out";
        ASSERT_GT(fault.fired(), 0) << "the fault was never injected";
    }
    // The add-in's own working file cannot be written (201.8), or the
    // library cannot finish the container beside it (201.6).
    const std::string op = GetParam().op;
    const std::string step = op == "fsync" || op == "rename" ? "201.6" : "201.8";
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "An Error occurred while encrypting email. Selvane failed to encrypt attachment(s). Error " + step);
    EXPECT_EQ(message().body(), "secret body");
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, AddinSendFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

using AddinSend = AddinSendFaults;

TEST_F(AddinSend, KilledMidWriteLeavesOnlyPrivateFilesAndTheNextSendWorks) {
    secretMessage();
    ASSERT_TRUE(KilledDuringWrite(tmp_.path(), [&] { send(); }));
    const std::vector<std::string> left = leftInTmp();
    ExpectOnlyPrivate(left);
    ASSERT_TRUE(send().sent);
    EXPECT_THAT(ui_->messageBoxes(), IsEmpty());
    EXPECT_EQ(leftInTmp(), left) << "the next send cleans up after itself";
}

// Without TMP the scratch folder goes to TMPDIR: a refusal there stops the
// send, and once it is lifted the send goes out and cleans up.
TEST_F(AddinSend, WithoutTmpTheScratchFolderIsInTmpdir) {
    tmpEnv_.reset();
    platform::testing::ScopedEnv noTmp("TMP", std::nullopt);
    platform::testing::ScopedEnv tmpdir("TMPDIR", tmp_.path());
    secretMessage();
    ui_->answer(ui::kAnswerOk, "Error 201.8");
    {
        ArmedFault fault({"ReadOnlyFolder", "create", "EACCES"}, tmp_.path());
        EXPECT_FALSE(send().sent);
    }
    EXPECT_TRUE(send().sent);
    EXPECT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

// Send Contact Information: a contact file that cannot be written is never
// handed to the mail client, and nothing of it stays in TMP.
class ContactFileFaults : public ::testing::TestWithParam<Fault> {
protected:
    std::size_t mailsSent() const {
        std::size_t count = 0;
        for (const auto& call : platform::testing::ReadCallRecords(record_)) count += call.name == "MAPISendMail";
        return count;
    }
    platform::testing::ScratchFolder scratch_;
    platform::testing::ScratchFolder tmp_;
    std::string record_ = scratch_.File("mapi.record");
    platform::testing::ScopedEnv recordEnv_{"SELVANE_MAPI_RECORD", record_};
    platform::testing::ScopedEnv tmpEnv_{"TMP", tmp_.path()};
    mailsend::MailSources sources_{scratch_.path(), SELVANE_MAPI_RECORDING_LIBRARY};
};

TEST_P(ContactFileFaults, NoMailWithAnUnwrittenContactFile) {
    {
        ArmedFault fault(GetParam(), tmp_.path());
        mailsend::SendContactInformation({"A", "B", "a.b@example.com", "Office"}, sources_);
        // The file is only written and read back, never flushed or renamed:
        // a fault there does not reach it.
        if (std::string(GetParam().op) == "fsync" || std::string(GetParam().op) == "rename") {
            EXPECT_EQ(mailsSent(), 1u);
        } else {
            ASSERT_GT(fault.fired(), 0) << "the fault was never injected";
            EXPECT_EQ(mailsSent(), 0u);
        }
    }
    EXPECT_THAT(Snapshot(tmp_.path()), IsEmpty());
}

TEST_F(ContactFileFaults, WithoutTmpTheContactFileIsInTmpdir) {
    platform::testing::ScopedEnv noTmp("TMP", std::nullopt);
    platform::testing::ScopedEnv tmpdir("TMPDIR", tmp_.path());
    mailsend::SendContactInformation({"A", "B", "a.b@example.com", "Office"}, sources_);
    const auto calls = platform::testing::ReadCallRecords(record_);
    ASSERT_EQ(mailsSent(), 1u);
    for (const auto& call : calls) {
        if (call.name == "MAPISendMail") {
            EXPECT_THAT(call.Value("file.path").value_or(""), StartsWith(tmp_.path() + "/"));
        }
    }
    EXPECT_THAT(Snapshot(tmp_.path()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, ContactFileFaults, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return FaultName(info.param); });

}  // namespace
}  // namespace selvane::faults
