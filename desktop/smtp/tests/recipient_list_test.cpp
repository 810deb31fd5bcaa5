/*
 * Table-driven tests of ParseRecipientList and CMailMessage::AddRecipients. They cover ',' and ';'
 * separators, whitespace, angle-bracket handling, and the error value set for bad input. AsPairs
 * reduces addresses to (name, address) pairs so a whole result list can be checked in one
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "selvane/smtp/error_values.h"
#include "selvane/smtp/mail_message.h"
#include "selvane/smtp/recipient_list.h"

namespace selvane::smtp {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs AsPairs(const std::vector<CMailAddress>& addresses) {
  Pairs pairs;
  for (const CMailAddress& a : addresses) pairs.emplace_back(a.FriendlyName(), a.EmailAddress());
  return pairs;
}

TEST(MailRecipientList, ParsesAddressTexts) {
  struct Case {
    std::string text;
    bool ok;
    Pairs expected;
  };
  // Empty pieces are skipped without an error, and so is a name with an empty "<>" address. Text
  // after the closing ">" is dropped.
  const Case cases[] = {
      {"John Doe <john@x.com>; jane@y.org", true, {{"John Doe", "john@x.com"}, {"", "jane@y.org"}}},
      {"a@x,b@y;c@z", true, {{"", "a@x"}, {"", "b@y"}, {"", "c@z"}}},
      {"  spaced@x \t,  ", true, {{"", "spaced@x"}}},
      {"", true, {}},
      {";;,,", true, {}},
      {"Name <>", true, {}},
      {"<only@x>", true, {{"", "only@x"}}},
      {"  Ann  < ann@x >  trailing", true, {{"Ann", "ann@x"}}},
      // A comma inside a name cuts it like any other comma.
      {"Doe, John <j@x>", true, {{"", "Doe"}, {"John", "j@x"}}},
      // ">" without "<" is part of a bare address.
      {"x> y", true, {{"", "x> y"}}},
      {"Bad >a@x<", false, {}},
      {"No close <a@x", false, {}},
      // Addresses before the faulty piece stay.
      {"ok@x; Bad >a@x<; later@y", false, {{"", "ok@x"}}},
  };
  for (const Case& c : cases) {
    std::vector<CMailAddress> out;
    // Clears the error first, so an error value left by an earlier case cannot satisfy a success
    // case.
    SetLastError(kErrorNone);
    EXPECT_EQ(ParseRecipientList(c.text, out), c.ok) << c.text;
    EXPECT_EQ(AsPairs(out), c.expected) << c.text;
    EXPECT_EQ(LastError(), c.ok ? kErrorNone : kErrorMisplacedBracket) << c.text;
  }
}

// Each kind keeps its own list. A failing Bcc text still keeps "bcc@x", which came before the bad
// piece, and sets the bracket error.
TEST(MailRecipientList, MessageKeepsKindsApart) {
  CMailMessage message;
  EXPECT_TRUE(message.AddRecipients("To One <to1@x>; to2@x", RecipientKind::kTo));
  EXPECT_TRUE(message.AddRecipients("cc@x", RecipientKind::kCc));
  EXPECT_FALSE(message.AddRecipients("bcc@x, >bad<", RecipientKind::kBcc));
  EXPECT_EQ(AsPairs(message.Recipients(RecipientKind::kTo)), (Pairs{{"To One", "to1@x"}, {"", "to2@x"}}));
  EXPECT_EQ(AsPairs(message.Recipients(RecipientKind::kCc)), (Pairs{{"", "cc@x"}}));
  EXPECT_EQ(AsPairs(message.Recipients(RecipientKind::kBcc)), (Pairs{{"", "bcc@x"}}));
  EXPECT_EQ(LastError(), kErrorMisplacedBracket);
}

TEST(MailAddress, RegularFormat) {
  EXPECT_EQ(CMailAddress("Ann Smith", "ann@x").GetRegularFormat(), "Ann Smith <ann@x>");
  EXPECT_EQ(CMailAddress("", "ann@x").GetRegularFormat(), "ann@x");
}

}  // namespace
}  // namespace selvane::smtp
