/*
 * Exercises SimpleMapiLibrary against two test libraries. One records each call and its arguments
 * in the file named by SELVANE_MAPI_RECORD and answers from environment settings; the other lacks
 * entry points. The tests also cover a missing library file and the order in which
 * DefaultMapiLibrary chooses a path.
 */
#include "selvane/platform/mapi_loader.h"

#include <gtest/gtest.h>

#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform::mapi {
namespace {

using testing::ReadCallRecords;
using testing::ScopedEnv;
using testing::ScratchFolder;

class PlatformMapiLoader : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  // Declared after folder_, whose file name it needs when it is built.
  ScopedEnv record_{"SELVANE_MAPI_RECORD", folder_.File("mapi-record")};
};

TEST_F(PlatformMapiLoader, FindsAllTwelveEntryPointsAndTheCallsAreRecorded) {
  SimpleMapiLibrary library;
  ASSERT_EQ(library.Load(SELVANE_MAPI_RECORDING_LIBRARY), kMapiLoaded) << library.load_error();
  EXPECT_TRUE(library.IsLoaded());
  const MapiEntryPoints& mapi = library.entry_points();
  // All twelve must resolve for Load to give kMapiLoaded, so none may be null.
  for (const void* entry : {reinterpret_cast<const void*>(mapi.MAPILogon), reinterpret_cast<const void*>(mapi.MAPILogoff),
                            reinterpret_cast<const void*>(mapi.MAPISendMail),
                            reinterpret_cast<const void*>(mapi.MAPISendDocuments),
                            reinterpret_cast<const void*>(mapi.MAPIFindNext),
                            reinterpret_cast<const void*>(mapi.MAPIReadMail),
                            reinterpret_cast<const void*>(mapi.MAPISaveMail),
                            reinterpret_cast<const void*>(mapi.MAPIDeleteMail),
                            reinterpret_cast<const void*>(mapi.MAPIFreeBuffer),
                            reinterpret_cast<const void*>(mapi.MAPIAddress),
                            reinterpret_cast<const void*>(mapi.MAPIDetails),
                            reinterpret_cast<const void*>(mapi.MAPIResolveName)}) {
    EXPECT_NE(entry, nullptr);
  }

  // The message mail dispatch prepares.
  const std::string attachment = folder_.File("report.doc.qrn");
  ASSERT_TRUE(testing::AppendCallRecord(attachment, "sealed"));
  char to_name[] = "ann@example.org";
  char to_address[] = "SMTP:ann@example.org";
  // lpszPathName is a non-const char*, so the path is copied into a writable buffer.
  char path[4096];
  std::snprintf(path, sizeof path, "%s", attachment.c_str());
  char empty[] = "";
  char date[] = "1991/03/23 12:00";
  char originator_name[] = "ONE";
  MapiRecipDesc recipient{0, MAPI_TO, to_name, to_address, 0, nullptr};
  MapiRecipDesc originator{0, MAPI_ORIG, originator_name, nullptr, 0, nullptr};
  MapiFileDesc file{0, 0, kNoPosition, path, empty, nullptr};
  // An empty subject and note, a received date, MAPI_UNREAD and an originator let the record show
  // how each kind of field comes through.
  MapiMessage message{0, empty, empty, nullptr, date, nullptr, MAPI_UNREAD, &originator, 1, &recipient, 1, &file};

  LHANDLE session = 0;
  EXPECT_EQ(mapi.MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI | MAPI_NEW_SESSION, 0, &session), SUCCESS_SUCCESS);
  EXPECT_NE(session, 0u);
  EXPECT_EQ(mapi.MAPISendMail(session, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  EXPECT_EQ(mapi.MAPILogoff(session, 0, 0, 0), SUCCESS_SUCCESS);
  // The call is refused yet still recorded, which makes the fourth record.
  EXPECT_EQ(mapi.MAPIResolveName(session, 0, to_name, 0, 0, nullptr), MAPI_E_NOT_SUPPORTED);

  const auto calls = ReadCallRecords(folder_.File("mapi-record"));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].name, "MAPILogon");
  // Flags are recorded in decimal: MAPI_LOGON_UI | MAPI_NEW_SESSION is 1 | 2 = 3. A null profile
  // is recorded as absent, not as empty text.
  EXPECT_EQ(calls[0].Value("flags"), "3");
  EXPECT_FALSE(calls[0].Value("profile"));
  const auto& send = calls[1];
  EXPECT_EQ(send.name, "MAPISendMail");
  EXPECT_EQ(send.Value("session"), std::to_string(session));
  EXPECT_EQ(send.Value("flags"), "8");
  // Empty strings come back as "" and null pointers as no value, so the two stay apart.
  EXPECT_EQ(send.Value("subject"), "");
  EXPECT_EQ(send.Value("note"), "");
  EXPECT_FALSE(send.Value("message_type"));
  EXPECT_EQ(send.Value("date_received"), "1991/03/23 12:00");
  EXPECT_EQ(send.Value("message_flags"), "1");
  EXPECT_EQ(send.Value("originator.class"), "0");
  EXPECT_EQ(send.Value("originator.name"), "ONE");
  EXPECT_FALSE(send.Value("originator.address"));
  EXPECT_EQ(send.Value("recipient.class"), "1");
  EXPECT_EQ(send.Value("recipient.name"), "ann@example.org");
  EXPECT_EQ(send.Value("recipient.address"), "SMTP:ann@example.org");
  EXPECT_EQ(send.Value("recipient.eid"), std::nullopt);
  // kNoPosition is recorded as this unsigned number.
  EXPECT_EQ(send.Value("file.position"), "4294967295");
  EXPECT_EQ(send.Value("file.path"), attachment);
  EXPECT_EQ(send.Value("file.name"), "");
  // The recording library reads the attachment, so the content written above comes back.
  EXPECT_EQ(send.Value("file.content"), "sealed");
  EXPECT_EQ(calls[2].name, "MAPILogoff");
  EXPECT_EQ(calls[3].name, "MAPIResolveName");

  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  // Unload clears the table as well as closing the library.
  EXPECT_EQ(library.entry_points().MAPISendMail, nullptr);
}

TEST_F(PlatformMapiLoader, AnswersComeFromTheEnvironment) {
  SimpleMapiLibrary library;
  ASSERT_EQ(library.Load(SELVANE_MAPI_RECORDING_LIBRARY), kMapiLoaded);
  MapiMessage message{};
  // A setting is either a word or a number. "11" is passed through as a result code, and 11 is
  // MAPI_E_ATTACHMENT_NOT_FOUND in Simple MAPI.
  const struct {
    const char* setting;
    ULONG expected;
  } cases[] = {{"user-abort", MAPI_USER_ABORT}, {"failure", MAPI_E_FAILURE}, {"success", SUCCESS_SUCCESS},
               {"11", MAPI_E_ATTACHMENT_NOT_FOUND}};
  for (const auto& c : cases) {
    ScopedEnv answer("SELVANE_MAPI_SENDMAIL_RESULT", c.setting);
    EXPECT_EQ(library.entry_points().MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0), c.expected);
  }
  ScopedEnv logon("SELVANE_MAPI_LOGON_RESULT", "failure");
  // Set to a nonzero value first, to show that a failed logon writes 0 back.
  LHANDLE session = 77;
  EXPECT_EQ(library.entry_points().MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session), MAPI_E_FAILURE);
  EXPECT_EQ(session, 0u);
  const auto calls = ReadCallRecords(folder_.File("mapi-record"));
  // Four sends and one logon give five records, since each call is recorded whatever its answer.
  ASSERT_EQ(calls.size(), 5u);
  // The first send's answer, MAPI_USER_ABORT, is 1. Its flags, MAPI_LOGON_UI | MAPI_DIALOG, are 1
  // | 8 = 9.
  EXPECT_EQ(calls[0].Value("result"), "1");
  EXPECT_EQ(calls[0].Value("flags"), "9");
  EXPECT_EQ(calls[0].Value("recipient_count"), "0");
  // The logon's answer, MAPI_E_FAILURE, is 2.
  EXPECT_EQ(calls[4].Value("result"), "2");
}

TEST_F(PlatformMapiLoader, MissingLibraryGivesTwoAndNothingLoaded) {
  SimpleMapiLibrary library;
  // The scratch folder is new, so no library is at this path.
  EXPECT_EQ(library.Load(folder_.File("libmapi32.so")), kMapiLibraryMissing);
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_FALSE(library.load_error().empty());
  EXPECT_EQ(library.entry_points().MAPILogon, nullptr);
}

TEST_F(PlatformMapiLoader, MissingEntryPointGivesFourStopsLookingAndKeepsTheLibrary) {
  SimpleMapiLibrary library;
  // The incomplete library lacks MAPISendMail, third in lookup order, so the first two entries are
  // bound and the lookup stops there.
  EXPECT_EQ(library.Load(SELVANE_MAPI_INCOMPLETE_LIBRARY), kMapiEntryPointMissing);
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.missing_entry_point(), "MAPISendMail");
  const MapiEntryPoints& mapi = library.entry_points();
  EXPECT_NE(mapi.MAPILogon, nullptr);
  EXPECT_NE(mapi.MAPILogoff, nullptr);
  EXPECT_EQ(mapi.MAPISendMail, nullptr);
  EXPECT_EQ(mapi.MAPISendDocuments, nullptr);  // present, but never looked up
  EXPECT_EQ(mapi.MAPIResolveName, nullptr);

  // A later load of a complete library starts clean.
  EXPECT_EQ(library.Load(SELVANE_MAPI_RECORDING_LIBRARY), kMapiLoaded);
  EXPECT_TRUE(library.missing_entry_point().empty());
  EXPECT_NE(library.entry_points().MAPIResolveName, nullptr);
}

TEST(PlatformMapiLibraryChoice, EnvironmentThenProgramFolderThenLibrarySearch) {
  {
    ScopedEnv configured("SELVANE_MAPI_LIBRARY", "/opt/mail/libmapi32.so");
    EXPECT_EQ(DefaultMapiLibrary(), "/opt/mail/libmapi32.so");
  }
  // nullopt unsets the variable, so the search falls through to the program folder.
  ScopedEnv unset("SELVANE_MAPI_LIBRARY", std::nullopt);
  // Test programs live outside the suite folder, so no libmapi32.so is beside them.
  EXPECT_EQ(DefaultMapiLibrary(), "libmapi32.so");
}

}  // namespace
}  // namespace selvane::platform::mapi
