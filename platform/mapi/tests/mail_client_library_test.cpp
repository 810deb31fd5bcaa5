// libmapi32.so as the suite loads it, with a recording stand-in for xdg-email.
#include <gtest/gtest.h>

#include "selvane/platform/mapi_loader.h"
#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform::mapi {
namespace {

using testing::ReadCallRecords;
using testing::ScopedEnv;
using testing::ScratchFolder;

class PlatformMailClientLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library_.Load(SELVANE_MAPI_LIBRARY_PATH), kMapiLoaded) << library_.load_error(); }

  std::vector<testing::RecordedCall> Calls() const { return ReadCallRecords(folder_.File("record")); }

  ScratchFolder folder_;
  ScopedEnv composer_{"SELVANE_MAIL_COMPOSER", SELVANE_RECORDING_OPENER};
  ScopedEnv record_{"SELVANE_RECORD_FILE", folder_.File("record")};
  SimpleMapiLibrary library_;
};

TEST_F(PlatformMailClientLibrary, LogonSendLogoffOpensTheComposeWindow) {
  const MapiEntryPoints& mapi = library_.entry_points();
  // The space in the name checks that a path reaches the composer as one argument. Writing a line
  // to the path creates the file, so the readable-file check passes.
  const std::string attachment = folder_.File("a b.txt.qrn");
  ASSERT_TRUE(testing::AppendCallRecord(attachment, "x"));
  char name[] = "ann@example.org";
  char address[] = "SMTP:ann@example.org";
  char subject[] = "Information regarding the exchange of Encrypted Emails / Files";
  char body[] = "Hi,\n\nline 'two' & \"three\"";
  MapiRecipDesc recipient{0, MAPI_TO, name, address, 0, nullptr};
  MapiFileDesc file{0, 0, kNoPosition, const_cast<char*>(attachment.c_str()), nullptr, nullptr};
  MapiMessage message{0, subject, body, nullptr, nullptr, nullptr, 0, nullptr, 1, &recipient, 1, &file};

  LHANDLE session = 0;
  ASSERT_EQ(mapi.MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI | MAPI_NEW_SESSION, 0, &session), SUCCESS_SUCCESS);
  EXPECT_NE(session, 0u);
  EXPECT_EQ(mapi.MAPISendMail(session, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  EXPECT_EQ(mapi.MAPILogoff(session, 0, 0, 0), SUCCESS_SUCCESS);
  // A session ends with its first logoff, so a second logoff finds no such session.
  EXPECT_EQ(mapi.MAPILogoff(session, 0, 0, 0), MAPI_E_INVALID_SESSION);
  // Session 0 with MAPI_LOGON_UI logs on for the one message.
  EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0), SUCCESS_SUCCESS);

  const auto calls = Calls();
  // Logon and logoff start nothing, and each of the two sends runs the composer once.
  ASSERT_EQ(calls.size(), 2u);
  std::vector<std::string> args;
  // The recorded arguments exclude the program name, and a null value shows as "<null>" so it
  // cannot pass as text. The "SMTP:" prefix is gone from the expected address.
  for (const auto& value : calls[0].Values("arg")) args.push_back(value.value_or("<null>"));
  EXPECT_EQ(args, (std::vector<std::string>{"--utf8", "--subject", subject, "--body", body, "--to", "ann@example.org",
                                            "--attach", attachment}));
}

TEST_F(PlatformMailClientLibrary, FailuresComeBackAsSimpleMapiResults) {
  const MapiEntryPoints& mapi = library_.entry_points();
  MapiMessage message{};
  LHANDLE session = 0;
  EXPECT_EQ(mapi.MAPISendMail(12345, 0, &message, MAPI_DIALOG, 0), MAPI_E_INVALID_SESSION);
  EXPECT_EQ(mapi.MAPISendMail(0, 0, nullptr, MAPI_DIALOG, 0), MAPI_E_INVALID_MESSAGE);
  {
    ScopedEnv code("SELVANE_RECORD_EXIT_CODE", "4");
    EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, MAPI_DIALOG, 0), MAPI_E_FAILURE);
  }
  {
    ScopedEnv code("SELVANE_RECORD_EXIT_CODE", "2");
    EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, MAPI_DIALOG, 0), MAPI_E_ATTACHMENT_NOT_FOUND);
  }
  {
    // A composer that does not exist makes logon fail, and a send with session 0 too, and neither
    // leaves a record.
    ScopedEnv missing("SELVANE_MAIL_COMPOSER", folder_.File("no-such-composer"));
    EXPECT_EQ(mapi.MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session), MAPI_E_LOGIN_FAILURE);
    EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, MAPI_DIALOG, 0), MAPI_E_LOGIN_FAILURE);
  }
  EXPECT_EQ(mapi.MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, nullptr), MAPI_E_FAILURE);
  EXPECT_EQ(mapi.MAPISendDocuments(0, nullptr, nullptr, nullptr, 0), MAPI_E_NOT_SUPPORTED);
  EXPECT_EQ(mapi.MAPIResolveName(0, 0, nullptr, 0, 0, nullptr), MAPI_E_NOT_SUPPORTED);
  EXPECT_EQ(mapi.MAPIFreeBuffer(nullptr), SUCCESS_SUCCESS);
  EXPECT_EQ(Calls().size(), 2u);  // only the two runs that reached the composer
}

}  // namespace
}  // namespace selvane::platform::mapi
