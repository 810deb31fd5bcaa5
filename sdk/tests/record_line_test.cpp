/*
 * Pins down how a record line is cut into fields and written back. splitFields cuts at commas,
 * tabs and LFs and treats any run of them as one separator, so an empty field vanishes and later
 * fields move up, while blanks and CR stay inside fields. splitLeadingFields does the same into a
 * fixed array and returns how many slots it filled. splitBlankTokens cuts at blanks, tabs and LFs
 * instead. formatRecordLine joins with single commas, recordWriteForm puts an LF before the line,
 * and formatBlankConvertedLine builds a record line from blank-separated tokens.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "selvane/record/line_reader.h"
#include "selvane/record/record_line.h"

namespace selvane::record {
namespace {

using Tokens = std::vector<std::string>;

Tokens toStrings(const std::vector<std::string_view>& views) {
    return Tokens(views.begin(), views.end());
}

struct SplitCase {
    const char* name;
    std::string line;
    Tokens fields;
};

TEST(SplitFields, CutsAtCommasTabsAndLineFeedsCollapsingRuns) {
    const std::vector<SplitCase> cases = {
        {"five fields", "Ann,Lee,ann@example.org,1a2b3c,Home",
         {"Ann", "Lee", "ann@example.org", "1a2b3c", "Home"}},
        {"empty second field moves later fields up", "Ann,,ann@example.org,1a2b3c,Home",
         {"Ann", "ann@example.org", "1a2b3c", "Home"}},
        {"separators at both ends give no field", ",Ann,Lee,", {"Ann", "Lee"}},
        {"tabs and line feeds separate too", "Ann\tLee\nann@example.org", {"Ann", "Lee", "ann@example.org"}},
        {"mixed run is one separator", "Ann,\t\n,Lee", {"Ann", "Lee"}},
        {"blanks stay inside a field", "Ann Marie,van Lee", {"Ann Marie", "van Lee"}},
        {"sixth field is kept by the splitter", "a,b,c,d,e,f", {"a", "b", "c", "d", "e", "f"}},
        {"only separators", ",,\t\n,", {}},
        {"empty line", "", {}},
        {"carriage return is not a separator", "a,b\r", {"a", "b\r"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toStrings(splitFields(c.line)), c.fields) << c.name;
    }
}

TEST(SplitFields, LeadingFieldsStopAtTheRoomGiven) {
    std::string_view out[5];
    // Seven fields but room for five: the count is capped at 5, and out[4] holds the fifth field,
    // e.
    EXPECT_EQ(splitLeadingFields("a,b,c,d,e,f,g", out), 5u);
    EXPECT_EQ(out[4], "e");

    std::string_view two[2];
    // Leading and doubled commas give no fields, so the two slots hold x and y, and z is not
    // taken.
    EXPECT_EQ(splitLeadingFields(",,x,,y,z", two), 2u);
    EXPECT_EQ(two[0], "x");
    EXPECT_EQ(two[1], "y");

    std::string_view many[5];
    EXPECT_EQ(splitLeadingFields("only", many), 1u);
    // A line of separators alone gives a count of 0.
    EXPECT_EQ(splitLeadingFields(",\t,", many), 0u);
}

TEST(SplitBlankTokens, CutsAtBlanksTabsAndLineFeeds) {
    const std::vector<SplitCase> cases = {
        {"five words", "Ann Lee ann@example.org 1a2b Home", {"Ann", "Lee", "ann@example.org", "1a2b", "Home"}},
        {"runs and ends", "  Ann \t Lee\n", {"Ann", "Lee"}},
        {"commas stay inside a token", "Ann,Lee,x@y.z,1,Home", {"Ann,Lee,x@y.z,1,Home"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toStrings(splitBlankTokens(c.line)), c.fields) << c.name;
    }
}

TEST(FormatRecordLine, JoinsWithSingleCommasAndWritesBehindALineBreak) {
    const std::vector<std::string> fields = {"Ann", "Lee", "ann@example.org", "1a2b3c", "Home"};
    const std::string line = formatRecordLine(fields);
    EXPECT_EQ(line, "Ann,Lee,ann@example.org,1a2b3c,Home");
    EXPECT_EQ(recordWriteForm(line), "\nAnn,Lee,ann@example.org,1a2b3c,Home");
    EXPECT_EQ(toStrings(splitFields(line)), fields);
}

TEST(FormatRecordLine, LongestRecordIs276CharactersAndIsReadBackWhole) {
    const std::vector<std::string> longest = {std::string(40, 'F'), std::string(40, 'L'),
                                              std::string(146, 'e') + "@x.y", std::string(12, 'a'),
                                              std::string(30, 'H')};
    const std::vector<std::string> next = {"Next", "One", "n@x.y", "ff", "Home"};
    const std::string line = formatRecordLine(longest);
    // 40 + 40 + 150 + 12 + 30 field characters plus 4 commas give 276.
    EXPECT_EQ(line.size(), 276u);

    // Written as the desktop program writes a file, then read line by line.
    std::istringstream file(recordWriteForm(line) + recordWriteForm(formatRecordLine(next)));
    std::vector<Tokens> records;
    forEachLine(file, [&](std::string_view text) { records.push_back(toStrings(splitFields(text))); });
    EXPECT_EQ(records, (std::vector<Tokens>{longest, next}));
}

TEST(FormatBlankConvertedLine, FirstFourTokensEachTakeAComma) {
    struct Case {
        std::vector<std::string_view> tokens;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"Ann", "Lee", "a@b.c", "1f", "Home"}, "Ann,Lee,a@b.c,1f,Home"},
        {{"Ann", "Lee", "a@b.c"}, "Ann,Lee,a@b.c,"},
        {{"Ann", "Lee", "a@b.c", "1f", "Home", "extra", "more"}, "Ann,Lee,a@b.c,1f,Home"},
        {{"Ann"}, "Ann,"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatBlankConvertedLine(c.tokens), c.line);
    }
}

}  // namespace
}  // namespace selvane::record
