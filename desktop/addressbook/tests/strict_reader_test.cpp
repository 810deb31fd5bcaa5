/*
 * Checks readStrictLine against a table of lines. Commas and tabs both separate fields, runs of
 * separators collapse, and the field count stops at six. Validity follows per-field limits: 40
 * characters for the first name, 150 for the e-mail, 12 hex digits for the id and 30 for the
 * location. Further tests show that fields after the first failing one are not stored, that limits
 * count UTF-8 characters rather than bytes, and that the longest line recordLine can write reads
 * back to an equal record.
 */
#include "selvane/addressbook/strict_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

namespace selvane::addressbook {
namespace {

// Builds fields of an exact length, e.g. repeat("a", 40) is 40 bytes.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// `name` becomes the test-name suffix; `fieldCount` and `valid` are what readStrictLine must
// report for `line`.
struct LineCase {
    std::string name;
    std::string line;
    std::size_t fieldCount;
    bool valid;
};

class StrictLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(StrictLineTest, CountsFieldsAndChecksEach) {
    const auto& c = GetParam();
    const StrictLine read = readStrictLine(c.line);
    EXPECT_EQ(read.fieldCount, c.fieldCount);
    EXPECT_EQ(read.valid, c.valid);
}

// Each is exactly at its field's limit, so one more character in front, as in the failing cases
// below, crosses it.
const std::string k40 = repeat("a", 40), k150 = repeat("e", 150), k30 = repeat("l", 30);

// In "empty_second_field_collapses" the ",," run drops a field, so "Home" lands in the id slot,
// fails the hex check and the line is invalid. "four_fields" stays valid because a missing field
// is not a failed one. The binary case is built with length 5 so the NUL byte is kept; with no
// separator it is one field.
INSTANTIATE_TEST_SUITE_P(
    Lines, StrictLineTest,
    ::testing::Values(
        LineCase{"plain", "Ann,Lee,ann@x.org,1a2b,Home", 5, true},
        LineCase{"mixed_case_hex", "Ann,Lee,ann@x.org,DeadBEEF,Home", 5, true},
        LineCase{"tabs_separate_too", "Ann\tLee\tann@x.org\t1a2b\tHome", 5, true},
        LineCase{"separator_runs_and_ends", ",,Ann,,Lee,ann@x.org,\t1a2b,Home,,", 5, true},
        LineCase{"all_at_their_limits", k40 + "," + k40 + "," + k150 + ",123456789abc," + k30, 5, true},
        LineCase{"first_name_41", "a" + k40 + ",Lee,ann@x.org,1a2b,Home", 5, false},
        LineCase{"email_151", "Ann,Lee,e" + k150 + ",1a2b,Home", 5, false},
        LineCase{"location_31", "Ann,Lee,ann@x.org,1a2b,l" + k30, 5, false},
        LineCase{"id_13_digits", "Ann,Lee,ann@x.org,123456789abcd,Home", 5, false},
        LineCase{"id_letter_past_f", "Ann,Lee,ann@x.org,12g4,Home", 5, false},
        LineCase{"id_with_prefix", "Ann,Lee,ann@x.org,0x1a2b,Home", 5, false},
        LineCase{"empty_second_field_collapses", "Ann,,ann@x.org,1a2b,Home", 4, false},
        LineCase{"four_fields", "Ann,Lee,ann@x.org,1a2b", 4, true},
        LineCase{"sixth_field_counts_and_stops", "Ann,Lee,ann@x.org,1a2b,Home,Extra,More", 6, true},
        LineCase{"only_separators", ",\t,,", 0, true},
        LineCase{"binary_bytes", std::string("\x01\xff\xfe\x00z", 5), 1, true}),
    [](const auto& info) { return info.param.name; });

// "zz" fails the id check, so the e-mail before it is stored while the id and location stay empty.
TEST(StrictLine, StoresFieldsOnlyWhileTheLineIsValid) {
    const StrictLine read = readStrictLine("Ann,Lee,ann@x.org,zz,Home");
    EXPECT_FALSE(read.valid);
    EXPECT_EQ(read.record.email.view(), "ann@x.org");
    EXPECT_TRUE(read.record.computerId.empty());
    EXPECT_TRUE(read.record.location.empty()) << "fields after the failing one are not taken";
}

// Forty two-byte "é" are 80 bytes yet pass the 40-character limit; a 41st fails it.
TEST(StrictLine, LimitsCountCharactersNotBytes) {
    const std::string forty = repeat("\xc3\xa9", 40);  // "é" is two bytes
    EXPECT_TRUE(readStrictLine(forty + ",Lee,ann@x.org,1a2b,Home").valid);
    EXPECT_FALSE(readStrictLine(forty + "\xc3\xa9,Lee,ann@x.org,1a2b,Home").valid);
    // Stray bytes count one character each, so the record can always hold them.
    const std::string stray = repeat("\x80", 40);
    const StrictLine read = readStrictLine(stray + ",Lee,ann@x.org,1a2b,Home");
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.record.firstName.view(), stray);
}

// 40 + 40 + 150 + 12 + 30 = 272 characters plus 4 separators gives 276.
TEST(ContactRecordLine, LongestRecordIs276CharactersAndReadsBack) {
    const auto record = testing::contact(k40, k40, k150, "123456789abc", k30);
    const std::string line = recordLine(record);
    EXPECT_EQ(line.size(), 276u);
    const StrictLine read = readStrictLine(line);
    ASSERT_TRUE(read.valid);
    ASSERT_TRUE(read.hasFiveFields());
    EXPECT_EQ(read.record, record);
}

}  // namespace
}  // namespace selvane::addressbook
