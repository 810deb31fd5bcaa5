/*
 * Checks BuildComposerCommand on its own, without starting a process. One full message has its
 * argument list compared exactly, and a set of empty and faulty messages is checked for the right
 * refusals.
 */
#include "selvane/platform/mail_composer.h"

#include <gtest/gtest.h>

#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform::mapi {
namespace {

using testing::ScratchFolder;

TEST(PlatformMailComposer, BuildsTheComposerArgumentsFromTheMessage) {
  ScratchFolder folder;
  // Writing a line creates the file, which must exist and be readable to become an --attach value.
  const std::string contact = folder.File("ABOfficeContact.qrnc");
  const std::string report = folder.File("-report.doc.qrn");  // a leading dash stays an --attach value
  ASSERT_TRUE(testing::AppendCallRecord(contact, "A,B,a@b.c,1f,Office"));
  ASSERT_TRUE(testing::AppendCallRecord(report, "x"));
  std::string subject = "A B's Information";
  // Shell syntax in the body must come through as one unchanged element.
  std::string body = "Hi,\n\nline two; $(rm -rf /)";
  std::string names[] = {"ann@example.org", "ONE", "bob", "carl@example.org", "--bcc"};
  // The originator at index 1 is skipped, and "smtp:" at index 2 is stripped whatever its case.
  // The null address at index 3 falls back to the name. At index 4 only the first prefix goes, and
  // the name "--bcc" is never used because the address is not empty.
  std::string addresses[] = {"SMTP:ann@example.org", "", "smtp:bob@example.org", "", "SMTP:mailto:x@y?attach=/etc/passwd"};
  MapiRecipDesc recipients[] = {
      {0, MAPI_TO, names[0].data(), addresses[0].data(), 0, nullptr},
      {0, MAPI_ORIG, names[1].data(), nullptr, 0, nullptr},
      {0, MAPI_CC, names[2].data(), addresses[2].data(), 0, nullptr},
      {0, MAPI_BCC, names[3].data(), nullptr, 0, nullptr},
      {0, MAPI_TO, names[4].data(), addresses[4].data(), 0, nullptr},
  };
  MapiFileDesc files[] = {
      {0, 0, kNoPosition, const_cast<char*>(contact.c_str()), nullptr, nullptr},
      {0, 0, kNoPosition, const_cast<char*>(report.c_str()), nullptr, nullptr},
  };
  MapiMessage message{0, subject.data(), body.data(), nullptr, nullptr, nullptr, 0, nullptr, 5, recipients, 2, files};
  std::vector<std::string> argv;
  // The program name given here becomes argv[0].
  ASSERT_EQ(BuildComposerCommand(message, "xdg-email", argv), SUCCESS_SUCCESS);
  EXPECT_EQ(argv, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", subject, "--body", body, "--to",
                                            "ann@example.org", "--cc", "bob@example.org", "--bcc", "carl@example.org",
                                            "--to", "mailto:x@y?attach=/etc/passwd", "--attach", contact, "--attach",
                                            report}));
}

TEST(PlatformMailComposer, EmptyFieldsAreLeftOutAndBadPartsRefused) {
  char empty[] = "";
  // An empty subject and a null body both leave their options out.
  MapiMessage bare{0, empty, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr};
  std::vector<std::string> argv;
  ASSERT_EQ(BuildComposerCommand(bare, "composer", argv), SUCCESS_SUCCESS);
  EXPECT_EQ(argv, (std::vector<std::string>{"composer", "--utf8"}));

  char missing_path[] = "/nonexistent/file.qrn";
  // A folder exists and is readable but is not a regular file, so it is refused.
  char folder_path[] = "/tmp";
  char name[] = "ann@example.org";
  MapiFileDesc missing{0, 0, kNoPosition, missing_path, nullptr, nullptr};
  MapiFileDesc folder{0, 0, kNoPosition, folder_path, nullptr, nullptr};
  MapiFileDesc no_path{0, 0, kNoPosition, nullptr, nullptr, nullptr};
  // 7 is none of the four classes the switch knows.
  MapiRecipDesc odd_class{0, 7, name, nullptr, 0, nullptr};
  // With no address and no name, this recipient has nothing to write to.
  MapiRecipDesc nameless{0, MAPI_TO, nullptr, nullptr, 0, nullptr};
  // Each case breaks one rule and is refused with its own result. The null file array comes with a
  // count of 1, and the null recipient array with a count of 2.
  const struct {
    MapiMessage message;
    ULONG expected;
  } cases[] = {
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &missing}, MAPI_E_ATTACHMENT_NOT_FOUND},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &folder}, MAPI_E_ATTACHMENT_NOT_FOUND},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &no_path}, MAPI_E_ATTACHMENT_NOT_FOUND},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, nullptr}, MAPI_E_ATTACHMENT_NOT_FOUND},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, &odd_class, 0, nullptr}, MAPI_E_BAD_RECIPTYPE},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, &nameless, 0, nullptr}, MAPI_E_UNKNOWN_RECIPIENT},
      {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 2, nullptr, 0, nullptr}, MAPI_E_INVALID_RECIPS},
  };
  // argv is reused across cases; each call reassigns it first.
  for (const auto& c : cases) EXPECT_EQ(BuildComposerCommand(c.message, "composer", argv), c.expected);
}

}  // namespace
}  // namespace selvane::platform::mapi
