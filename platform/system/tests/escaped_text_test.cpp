/*
 * Checks both directions of the field escaping against fixed cases, a round trip of all 256 byte
 * values, and rejection of malformed escaped text.
 */
#include "selvane/platform/escaped_text.h"

#include <gtest/gtest.h>

namespace selvane::platform {
namespace {

TEST(PlatformEscapedText, RoundTripsEveryByteAndKeepsPlainTextReadable) {
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
  const struct {
    std::string raw;
    std::string escaped;
  } cases[] = {
      {"Quorrin\\OutlookSettings", "Quorrin\\OutlookSettings"},
      {"TRUE", "TRUE"},
      {"50% \"off\"", "50%25 %22off%22"},
      {std::string("a\0b\n\r\x7f", 6), "a%00b%0A%0D%7F"},
      {"Zoë €", "Zoë €"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeField(c.raw), c.escaped);
    // Comparing the optional with a string passes only if unescaping succeeded.
    EXPECT_EQ(UnescapeField(c.escaped), c.raw);
  }
  // Every byte value survives escaping followed by unescaping.
  EXPECT_EQ(UnescapeField(EscapeField(all_bytes)), all_bytes);
}

TEST(PlatformEscapedText, RejectsMalformedEscapes) {
  // Each input fails for a different reason: a lone '%', a single hex digit, a non-hex digit, an
  // escape cut off at the end, a raw quote and a raw tab.
  for (const char* bad : {"%", "%4", "%G0", "ab%0", "raw\"quote", "tab\there"}) {
    EXPECT_EQ(UnescapeField(bad), std::nullopt) << bad;
  }
  // Both hex cases decode, and an escape of a byte that never needs one is still accepted.
  EXPECT_EQ(UnescapeField("%4a%4A"), "JJ");
}

}  // namespace
}  // namespace selvane::platform
