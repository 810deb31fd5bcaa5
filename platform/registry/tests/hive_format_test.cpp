/*
 * Tests the hive text format without touching files. It parses a sample, writes it back,
 * round-trips awkward names and data, and checks that each kind of damaged line is rejected with
 * the right line number. Lookups use letter cases other than the stored ones, so case-insensitive
 * matching is checked throughout.
 */
#include <gtest/gtest.h>

#include "hive.h"

namespace selvane::platform::registry {
namespace {

// Two keys whose parents are not listed; parsing must create the parents implicitly.
constexpr std::string_view kSample =
    "selvane-registry-hive 1\n"
    "[Quorrin\\OutlookSettings\\Defaults]\n"
    "\"DefaultEncrypt\" = sz \"TRUE\"\n"
    "\"EncDays\" = sz \"-1\"\n"
    "[Software\\Quorrin\\Licensing]\n"
    "\"RememberInformation\" = dword 0x00000001\n"
    "\"Odd\" = type 3 \"%01%FF\"\n";

TEST(PlatformHiveFormat, ParsesKeysValuesAndParents) {
  HiveParseError error;
  const auto hive = ParseHive(kSample, &error);
  ASSERT_TRUE(hive) << error.line << ": " << error.reason;
  const HiveKey* defaults = hive->FindKey("quorrin\\outlooksettings\\DEFAULTS");
  ASSERT_NE(defaults, nullptr);
  const HiveValue* encrypt = Hive::FindValue(*defaults, "defaultencrypt");
  ASSERT_NE(encrypt, nullptr);
  EXPECT_EQ(encrypt->type, 1u);
  // Text stored as sz gains a NUL, so "TRUE" becomes five bytes.
  EXPECT_EQ(encrypt->data, std::string("TRUE\0", 5));
  EXPECT_TRUE(hive->HasKey("Quorrin\\OutlookSettings"));  // parent exists implicitly
  EXPECT_EQ(hive->SubKeyNames("Software\\Quorrin"), std::vector<std::string>{"Licensing"});
  const HiveKey* licensing = hive->FindKey("Software\\Quorrin\\Licensing");
  ASSERT_NE(licensing, nullptr);
  // dword 0x00000001 becomes four bytes, least significant first.
  EXPECT_EQ(Hive::FindValue(*licensing, "RememberInformation")->data, std::string("\1\0\0\0", 4));
  // The generic form turns percent escapes into raw bytes. On writing back, the expected text
  // keeps the control byte escaped but writes the high byte as it is.
  EXPECT_EQ(Hive::FindValue(*licensing, "Odd")->data, "\x01\xFF");
  // Written back in key order, parents listed explicitly.
  EXPECT_EQ(SerialiseHive(*hive),
            "selvane-registry-hive 1\n"
            "[Quorrin]\n"
            "[Quorrin\\OutlookSettings]\n"
            "[Quorrin\\OutlookSettings\\Defaults]\n"
            "\"DefaultEncrypt\" = sz \"TRUE\"\n"
            "\"EncDays\" = sz \"-1\"\n"
            "[Software]\n"
            "[Software\\Quorrin]\n"
            "[Software\\Quorrin\\Licensing]\n"
            "\"RememberInformation\" = dword 0x00000001\n"
            "\"Odd\" = type 3 \"%01\xFF\"\n");
}

TEST(PlatformHiveFormat, SerialisedHivesReadBackTheSame) {
  Hive hive;
  // A space, a percent sign and quotes in the path must all survive escaping.
  hive.CreateKey("A\\B c\\%\"Odd\"");
  HiveKey* key = hive.FindKey("A\\B c\\%\"Odd\"");
  // Covers an empty name, a newline inside the text, text without a terminator, a two-byte dword,
  // a non-ASCII name, empty data and a value on the root key.
  Hive::SetValue(*key, "", 1, std::string("line1\nline2\0", 12));
  Hive::SetValue(*key, "no terminator", 1, "abc");
  Hive::SetValue(*key, "short dword", 4, "\x01\x02");
  Hive::SetValue(*key, "Zoë", 4, std::string("\xff\xff\xff\xff", 4));
  Hive::SetValue(*key, "empty", 3, "");
  Hive::SetValue(*hive.FindKey(""), "root value", 1, std::string("r\0", 2));
  const std::string text = SerialiseHive(hive);
  const auto again = ParseHive(text);
  ASSERT_TRUE(again) << text;
  // Writing the parsed hive again must give the same text byte for byte.
  EXPECT_EQ(SerialiseHive(*again), text);
  const HiveKey* read_key = again->FindKey("a\\b C\\%\"odd\"");
  ASSERT_NE(read_key, nullptr);
  EXPECT_EQ(read_key->path, "A\\B c\\%\"Odd\"");
  ASSERT_EQ(read_key->values.size(), 5u);
  // The values must come back in their original order, not only with the same content.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(read_key->values[i].name, key->values[i].name);
    EXPECT_EQ(read_key->values[i].type, key->values[i].type);
    EXPECT_EQ(read_key->values[i].data, key->values[i].data);
  }
}

TEST(PlatformHiveFormat, RejectsDamagedFilesWithTheLineAtFault) {
  const std::string header = "selvane-registry-hive 1\n";
  const struct {
    std::string text;
    std::size_t line;
  } cases[] = {
      {"something else\n", 1},
      {header + "\"v\" = sz \"x\"\n", 2},                        // value before any key
      {header + "[A]\n\"v\" = sz \"x\n", 3},                     // unterminated text
      {header + "[A]\n\"v\" = sz \"a\"b\"\n", 3},                // stray quote
      {header + "[A]\n\"v\" = dword 0x1\n", 3},                  // short dword
      {header + "[A]\n\"v\" = dword 0x000000001\n", 3},          // long dword
      {header + "[A]\n\"v\" = qword 1\n", 3},                    // unknown kind
      {header + "[A]\n\"v\" = type x \"\"\n", 3},                // type without number
      {header + "[A]\n\"v\" = sz \"%zz\"\n", 3},                 // bad escape
      {header + "[A]\n\"v\" = sz \"x\"\n\"V\" = sz \"y\"\n", 4},  // value twice, other case
      {header + "[A]\n[a]\n", 3},                                // key twice
      {header + "[A\\\\B]\n", 2},                                // empty path component
      {header + "[A\n", 2},
      {header + "[A]\n\"v\"=sz \"x\"\n", 3},
      {header + "[A]\n\"v\" = sz \"x\" trailing\n", 3},
  };
  for (const auto& c : cases) {
    HiveParseError error;
    EXPECT_FALSE(ParseHive(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    // Every rejection must carry a reason, not just a line.
    EXPECT_FALSE(error.reason.empty());
  }
  // Tolerated: empty file, comments, blank lines, CRLF, a parent listed after its child.
  EXPECT_TRUE(ParseHive(""));
  // Covers a comment, a blank line, a CRLF ending, a parent after its child, and a last line
  // without a newline.
  EXPECT_TRUE(ParseHive(header + "# note\n\n[A\\B]\r\n[A]\n\"v\" = sz \"x\""));
}

}  // namespace
}  // namespace selvane::platform::registry
