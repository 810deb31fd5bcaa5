// The contact-information and invitation mails through the recording Simple MAPI.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "Selvane_API.h"
#include "selvane/mailward/mails.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::mailsend {
namespace {

using platform::testing::ReadCallRecords;
using platform::testing::RecordedCall;
using platform::testing::ScopedEnv;
using platform::testing::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Each test gets fresh folders and environment. Calls made through the recording library land in
// record_, and the mail code's temporary files land in tmp_, so a test can read back what was sent
// and check what was left behind.
class Mails : public ::testing::Test {
protected:
    // Reads every record written so far and keeps only the MAPISendMail calls, in recorded order.
    // The record file accumulates, so a test that sends twice must remove it in between to see
    // only the second batch.
    std::vector<RecordedCall> sendMailCalls() const {
        std::vector<RecordedCall> calls;
        for (RecordedCall& call : ReadCallRecords(record_)) {
            if (call.name == "MAPISendMail") calls.push_back(std::move(call));
        }
        return calls;
    }
    // Lists only the direct entries of tmp_, so a leftover private folder shows up even when it is
    // empty.
    std::vector<std::string> leftInTmp() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(tmp_.path())) left.push_back(entry.path());
        return left;
    }

    ScratchFolder scratch_;
    ScratchFolder tmp_;
    // Members are built in declaration order, so scratch_ must come before record_, and record_
    // before the variable that publishes it.
    std::string record_ = scratch_.File("mapi.record");
    // Points the recording library at record_, the same file sendMailCalls reads.
    ScopedEnv recordEnv_{"SELVANE_MAPI_RECORD", record_};
    // Sends the mail code's temporary files into tmp_ for leftInTmp to inspect.
    ScopedEnv tmpEnv_{"TMP", tmp_.path()};
    // The scratch folder is the folder the mail code searches beside the library, which the
    // template test relies on.
    MailSources sources_{scratch_.path(), SELVANE_MAPI_RECORDING_LIBRARY};
};

TEST_F(Mails, ContactInformationCarriesTheContactFile) {
    // The contact fields are, in order, first name, last name, address and location, as the
    // expectations below show.
    SendContactInformation({"A", "B", "a.b@example.com", "Office"}, sources_);
    const std::vector<RecordedCall> calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 1u);
    const RecordedCall& call = calls[0];
    EXPECT_EQ(call.Value("flags"), "9");
    EXPECT_EQ(call.Value("session"), "0");
    EXPECT_EQ(call.Value("subject"), "A B's Information");
    EXPECT_EQ(call.Value("note"),
              "Please find attached A B's contact information. Please update your Selvane Address Book by "
              "double-clicking on the attachment.");
    EXPECT_EQ(call.Value("recipient_count"), "0");
    EXPECT_EQ(call.Value("file_count"), "1");
    EXPECT_EQ(call.Value("file.position"), "4294967295");
    EXPECT_EQ(call.Value("file.name"), "");
    const std::string path = call.Value("file.path").value_or("");
    // The name joins first name, last name and location before "Contact.qrnc": "A" + "B" +
    // "Office" gives ABOfficeContact.qrnc.
    EXPECT_EQ(std::filesystem::path(path).filename(), "ABOfficeContact.qrnc");
    EXPECT_THAT(path, StartsWith(tmp_.path() + "/"));
    char id[16];
    // The host id is formatted as lower-case hex, the same way senderId does it, to build the
    // expected content.
    std::snprintf(id, sizeof id, "%x", GetHostID(nullptr));
    // The content is one comma-separated line of first name, last name, address, host id and
    // location.
    EXPECT_EQ(call.Value("file.content"), std::string("A,B,a.b@example.com,") + id + ",Office");
    // The file and its private folder are gone once the client returned.
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(Mails, ContactFileNameCannotLeaveItsFolder) {
    // Worked case: with first name "../.." and last name "x/", neither contributes to the file
    // name. That leaves "y" + "Contact.qrnc".
    SendContactInformation({"../..", "x/", "e@example.com", "y"}, sources_);
    const std::vector<RecordedCall> calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 1u);
    const std::filesystem::path path = calls[0].Value("file.path").value_or("");
    EXPECT_EQ(path.filename(), "yContact.qrnc");
    // Two parent steps go from the file to its private folder and then to tmp_, so the private
    // folder is a direct child of tmp_.
    EXPECT_EQ(path.parent_path().parent_path(), tmp_.path());
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(Mails, WithoutSimpleMapiNothingIsSentAndTheFileIsStillDeleted) {
    // There are three failed loads in turn: the incomplete library for a contact mail and for an
    // invitation, then a path with no file at all for an invitation without recipients.
    sources_.mapiLibrary = SELVANE_MAPI_INCOMPLETE_LIBRARY;
    SendContactInformation({"A", "B", "e@example.com", "Home"}, sources_);
    SendTobrinInvitation({"x@example.com"}, sources_);
    sources_.mapiLibrary = scratch_.File("no-such-library.so");
    SendTobrinInvitation({}, sources_);
    // None of them may reach MAPISendMail, and the contact file written for the first call must
    // still be removed.
    EXPECT_THAT(sendMailCalls(), IsEmpty());
    EXPECT_THAT(leftInTmp(), IsEmpty());
}

TEST_F(Mails, InvitationWithTheBuiltInText) {
    // With no recipients the mail has none and carries the Command form of the text. A list of
    // recipients gets the Unresolved form instead, as the recipients test shows.
    SendTobrinInvitation({}, sources_);
    const std::vector<RecordedCall> calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Value("subject"), "Information regarding the exchange of Encrypted Emails / Files");
    EXPECT_EQ(calls[0].Value("recipient_count"), "0");
    EXPECT_EQ(calls[0].Value("note"), BuiltInInvitationText(InvitationForm::Command));
}

// Both forms share the opening, the download paragraph, step 3 and the closing. Checks spanning
// piece boundaries, such as "form.Next" and "USERS:If", expect the pieces to be joined with no
// separator added.
TEST(InvitationText, BothFormsJoinTheirPiecesAsWritten) {
    const std::string a = BuiltInInvitationText(InvitationForm::Command);
    const std::string b = BuiltInInvitationText(InvitationForm::Unresolved);
    for (const std::string& text : {a, b}) {
        EXPECT_THAT(text, StartsWith("Hi,\n\nI am using a new software program, Selvane,"));
        EXPECT_THAT(text, HasSubstr("To do this, goto https://www.selvane.example/ASP/TobrinDownload.aspx.  Click on "
                                    "the CLICK HERE link"));
        EXPECT_THAT(text, HasSubstr("installation process).\n\n3) After installation, "));
        EXPECT_THAT(text, ::testing::EndsWith("information securely.\n\nThanks!"));
    }
    // Only the Command form has the section for users of another mail client. Only the Unresolved
    // form tells the user to select OK once finished.
    EXPECT_THAT(a, HasSubstr("on the web form.Next, click 'Submit'"));
    EXPECT_THAT(a, HasSubstr("\n\nNON-OUTLOOK USERS:If you do not use Outlook"));
    EXPECT_THAT(a, Not(HasSubstr("finished,select")));
    EXPECT_THAT(b, HasSubstr("once finished,select 'OK'.  This will bring up a Web-based form"));
    EXPECT_THAT(b, Not(HasSubstr("OUTLOOK USERS")));
}

TEST_F(Mails, TemplateBesideTheLibraryReplacesTheText) {
    const std::string text = "Dear friend,\n\nplease install Tobrin.\n\n\nBye\n";
    // The template written into the folder given in sources_ is used verbatim, with its blank
    // lines and final newline kept.
    std::ofstream(scratch_.File(kInvitationTemplateName)) << text;
    SendTobrinInvitation({"x@example.com"}, sources_);
    const std::vector<RecordedCall> calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Value("note"), text);
}

TEST_F(Mails, InvitationRecipientsEachWithTheirOwnAddressAtMostFiftyAMail) {
    // Each address becomes one recipient, in the given order. It gets "SMTP:" prefixed as its
    // address and the bare address as its display name.
    SendTobrinInvitation({"a@example.com", "b@example.com", "c@example.com"}, sources_);
    std::vector<RecordedCall> calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Value("recipient_count"), "3");
    EXPECT_THAT(calls[0].Values("recipient.address"),
                ElementsAre("SMTP:a@example.com", "SMTP:b@example.com", "SMTP:c@example.com"));
    EXPECT_THAT(calls[0].Values("recipient.name"), ElementsAre("a@example.com", "b@example.com", "c@example.com"));
    EXPECT_THAT(calls[0].Values("recipient.class"), ElementsAre("1", "1", "1"));
    EXPECT_EQ(calls[0].Value("note"), BuiltInInvitationText(InvitationForm::Unresolved));

    // Removing the accumulated record leaves only the next batch for sendMailCalls.
    std::remove(record_.c_str());
    std::vector<std::string> many;
    // Worked case: 120 addresses are split into mails of at most 50, giving 50, 50 and 20. Address
    // r119 comes last in the third mail, so order is kept across the split.
    for (int i = 0; i < 120; ++i) many.push_back("r" + std::to_string(i) + "@example.com");
    SendTobrinInvitation(many, sources_);
    calls = sendMailCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Value("recipient_count"), "50");
    EXPECT_EQ(calls[1].Value("recipient_count"), "50");
    EXPECT_EQ(calls[2].Value("recipient_count"), "20");
    EXPECT_EQ(calls[2].Values("recipient.address").back(), "SMTP:r119@example.com");
}

TEST(SdkFolder, IsTheFolderOfTheLoadedLibrary) {
    // The folder ends with a separator so a file name can be appended directly, as the check for
    // the library file does.
    const std::string folder = SdkLibraryFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "libSelvane_API.so"));
}

}  // namespace
}  // namespace selvane::mailsend
