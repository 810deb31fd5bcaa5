#include "selvane/mapi/rtf_text.h"

#include <gtest/gtest.h>

#include "rtf_fixtures.h"

namespace {

using selvane::mapi::rtf::plainTextOf;
using selvane::mapi::rtf::rtfFromPlainText;

TEST(RtfText, ExtractsTheReadableText)
{
    struct Case {
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}\\f0 Hello\\par World}", "Hello\r\nWorld"},
        {"{\\rtf1 a\\tab b\\line c}", "a\tb\r\nc"},
        {"{\\rtf1 \\{x\\}\\\\ caf\\'e9}", "{x}\\ caf\xe9"},
        {"{\\rtf1 {\\*\\htmltag0 <p>}Hi{\\*\\htmltag8 </p>}}", "Hi"},
        {"{\\rtf1 {\\*\\htmltag0 \\par<p>}Hi{\\*\\htmltag0 \\par<br>}there}", "\r\nHi\r\nthere"},
        {"{\\rtf1\\uc1 \\u8364?uro \\u-3?x}", "\xe2\x82\xac" "uro \xef\xbf\xbd" "x"},
        {"{\\rtf1 {\\pict\\bin4 {{{{ gone}visible}", "visible"},
        {"{\\rtf1 raw\r\nline}", "rawline"},
        {"{\\rtf1 cut", "cut"},                  // unclosed groups
        {"}}}{\\rtf1 x}}}", "x"},                // stray closing braces
        {"{\\rtf1 before", "before"},
        {std::string("{\\rtf1 a\0b}", 11), "a"},  // a zero byte ends the text
        {"\\", ""},
        {"{\\'4", ""},
        {"{\\'4g}", "g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(plainTextOf(c.rtf), c.text);
    }
    // The fixture letter must keep the field result while dropping the field's instruction and the
    // generator group.
    const std::string letter = plainTextOf(selvane::mapi::testing::wordProcessorRtf());
    EXPECT_NE(letter.find("Dear colleague,\r\n\r\nplease find"), std::string::npos);
    EXPECT_NE(letter.find("Region\tNorth\t1,204\r\n"), std::string::npos);
    EXPECT_NE(letter.find("the report"), std::string::npos);
    EXPECT_EQ(letter.find("HYPERLINK"), std::string::npos);
    EXPECT_EQ(letter.find("Msftedit"), std::string::npos);
    EXPECT_NE(letter.find("Caf\xe9 meeting moved to Thursday {room 4}."), std::string::npos);
}

TEST(RtfText, PlainTextSurvivesTheTripThroughRtf)
{
    const std::string texts[] = {
        "",
        "one line",
        "first\r\nsecond\r\n\r\nfourth",
        "tabs\there {braces} and \\backslashes\\",
        "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac 5",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // UTF-8 input such as the euro sign must come back byte for byte, not as one of the 8-bit
        // code pages.
        const std::string rtf = rtfFromPlainText(text);
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
        EXPECT_EQ(plainTextOf(rtf), text);
    }
    // Lone line feeds and carriage returns become paragraph marks too.
    EXPECT_EQ(plainTextOf(rtfFromPlainText("a\nb\rc")), "a\r\nb\r\nc");
}

}  // namespace
