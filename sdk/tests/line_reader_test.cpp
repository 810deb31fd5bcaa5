#include "selvane/record/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace selvane::record {
namespace {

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
    EXPECT_EQ(lines[0].size(), 65535u);
    EXPECT_EQ(lines[1], "next");
}

TEST(ForEachLine, VisitorReturningFalseStopsTheRead) {
    std::istringstream in("a\nb\nc\n");
    std::vector<std::string> seen;
    forEachLine(in, [&](std::string_view line) {
        seen.emplace_back(line);
        return line != "b";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace selvane::record
