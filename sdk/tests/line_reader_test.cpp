/*
 * Checks the line reader that the record code builds on. forEachLine pulls text from an input
 * stream and hands each non-empty line to a visitor as a string_view, without its LF or CR LF end.
 * forEachLineContainingIgnoringCase passes on only the lines that hold a needle, ignoring ASCII
 * case. A visitor may return nothing or a bool, and returning false ends the read after that line.
 * The cases probe line ends, blank lines, lines at and past the 64 KiB chunk size, and a CR LF
 * split across two chunks; the filtered reader must match a full read followed by a plain
 * substring scan.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "selvane/record/ascii_case.h"
#include "selvane/record/line_reader.h"

namespace selvane::record {
namespace {

// Copies each view into an owned string, using a visitor that returns nothing, and requires
// forEachLine to return true for a read that was never stopped.
std::vector<std::string> readAll(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    EXPECT_TRUE(forEachLine(in, [&](std::string_view line) { lines.emplace_back(line); }));
    return lines;
}

TEST(ForEachLine, SkipsEmptyLinesAndHandlesBothLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Only a CR directly before an LF, or at the end of input, belongs to the line end: "a\rb\n"
    // yields "a\rb", while "a,b\r" yields "a,b". A line of one blank is kept, since only
    // zero-length lines are skipped.
    const std::vector<Case> cases = {
        {"written form: leading break, none at the end", "\na,b\nc,d", {"a,b", "c,d"}},
        {"hand-edited: trailing break", "\na,b\nc,d\n", {"a,b", "c,d"}},
        {"CR LF throughout", "\r\na,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"CR at the very end", "a,b\r", {"a,b"}},
        {"blank lines between records", "a\n\n\r\n\nb", {"a", "b"}},
        {"lone CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"nothing but breaks", "\n\r\n\n", {}},
        {"empty input", "", {}},
        {"blank is not empty", " \n", {" "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.text), c.lines) << c.name;
    }
}

TEST(ForEachLine, LinesOfAnyLengthAreReadWhole) {
    // Lengths around the reader's 64 KiB chunk and far beyond it.
    for (std::size_t length : {276u, 599u, 65535u, 65536u, 65537u, 300000u}) {
        const std::string longLine(length, 'x');
        // The leading break gives an empty first line to skip, and the long line ends in CR LF, so
        // each length also checks that the CR is removed however long the line has grown.
        const auto lines = readAll("\nfirst\n" + longLine + "\r\nlast");
        ASSERT_EQ(lines.size(), 3u) << length;
        EXPECT_EQ(lines[0], "first");
        EXPECT_EQ(lines[1], longLine) << length;
        EXPECT_EQ(lines[2], "last");
    }
}

TEST(ForEachLine, CrLfSplitAcrossChunksIsOneLineEnd) {
    std::string text(65535, 'y');
    text += "\r\nnext";  // CR is the chunk's last byte, LF the next chunk's first
    const auto lines = readAll(text);
    ASSERT_EQ(lines.size(), 2u);
    // 65535, not 65536: the CR was dropped even though its LF arrived in the next chunk.
    EXPECT_EQ(lines[0].size(), 65535u);
    EXPECT_EQ(lines[1], "next");
}

TEST(ForEachLine, VisitorReturningFalseStopsTheRead) {
    std::istringstream in("a\nb\nc\n");
    std::vector<std::string> seen;
    forEachLine(in, [&](std::string_view line) {
        seen.emplace_back(line);
        // Returning false on "b" still delivers "b" itself; only "c" goes unseen.
        return line != "b";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

std::vector<std::string> readContaining(const std::string& text, std::string_view needle) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    EXPECT_TRUE(forEachLineContainingIgnoringCase(in, needle, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    }));
    return lines;
}

bool containsIgnoringCase(std::string_view line, std::string_view needle) {
    // Compares a needle-sized slice at every offset without regard to ASCII case; an empty needle
    // matches at offset 0 of every line.
    for (std::size_t i = 0; i + needle.size() <= line.size(); ++i) {
        if (equalIgnoringAsciiCase(line.substr(i, needle.size()), needle)) return true;
    }
    return false;
}

// The same lines as reading them all and keeping those that contain the needle.
TEST(ForEachLineContaining, MatchesAFilteredFullRead) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "\r\nName" + std::to_string(i) + ",x,user" + std::to_string(i) + "@Mail.example,ab,Home";
    const std::vector<std::string> texts = {
        "\nAnn,Lee,ann@example.org,1a,Home\nBob,Ray,ANN@EXAMPLE.ORG,2b,Office\nCid,Moe,c@example.org,3c,Home",
        "ann@example.org\r\n\r\nxann@example.orgx\nann@example.or",
        "abcabcabd\nABCABD\nabd",
        big,
        std::string(70000, 'q') + "needle" + std::string(70000, 'q') + "\nneedle",
    };
    // Lines reach the visitor without their line ends, so "Home\r" and "org\nBob" expect no lines,
    // while the empty needle expects every line. "abcabd" in "abcabcabd" matches only at offset 3,
    // after a false start at offset 0.
    const std::vector<std::string> needles = {"ann@example.org", "ANN@example.ORG", "abcabd", "abd",
                                              "user19999@mail.example", "user1@", "needle", "Home\r",
                                              "org\nBob", "9999", "e.O", "", "zzz"};
    for (const auto& text : texts) {
        const auto all = readAll(text);
        for (const auto& needle : needles) {
            std::vector<std::string> expected;
            for (const auto& line : all) {
                if (containsIgnoringCase(line, needle)) expected.push_back(line);
            }
            EXPECT_EQ(readContaining(text, needle), expected) << "needle " << needle << " in " << text.substr(0, 40);
        }
    }
}

TEST(ForEachLineContaining, VisitorReturningFalseStopsTheRead) {
    std::istringstream in("key one\nnone\nkey two\nkey three");
    std::vector<std::string> seen;
    forEachLineContainingIgnoringCase(in, "KEY", [&](std::string_view line) {
        seen.emplace_back(line);
        // Stops after the second match; "none" lacks the key and is never visited, so "key three"
        // is the one left unseen.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"key one", "key two"}));
}

}  // namespace
}  // namespace selvane::record
