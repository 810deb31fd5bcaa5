/*
 * Tests ConvertBlankSeparatedBook. A file whose lines are five blank-separated words is rewritten
 * in the comma form with a line break before each record, and the call returns 1. Other content
 * returns -1 and stays byte for byte, and a missing file returns -2. Each test also checks that
 * the folder holds only the book afterwards, that scratch work happens beside the book rather than
 * in the working folder, and that a failed rewrite keeps the original.
 */
#include "selvane/addressbook/blank_conversion.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <optional>

#include "book_fixture.h"

namespace selvane::addressbook {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

struct ConversionCase {
    std::string name;
    std::string content;
    int result;
    std::optional<std::string> after;  // nullopt: the file is left byte for byte
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ConvertsOnlyBlankSeparatedBooks) {
    const auto& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("Book.txt");
    writeFile(path, c.content);
    EXPECT_EQ(ConvertBlankSeparatedBook(path), c.result);
    // With no expected text, the file must still hold exactly what was written.
    EXPECT_EQ(readFile(path), c.after.value_or(c.content));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Book.txt"})) << "no temporary is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Books, ConversionTest,
    ::testing::Values(
        ConversionCase{"blank_separated", "Ann Lee ann@x.org 1a2b Home\nBob  Ray\tbob@x.org 3c4d Office\n", 1,
                       "\nAnn,Lee,ann@x.org,1a2b,Home\nBob,Ray,bob@x.org,3c4d,Office"},
        ConversionCase{"short_and_long_lines_after_the_first",
                       "\r\nAnn Lee ann@x.org 1a2b Home\r\n\r\nBob Ray bob@x.org\r\nCid Moe cid@x.org 5e6f New York\r\n",
                       1, "\nAnn,Lee,ann@x.org,1a2b,Home\nBob,Ray,bob@x.org,\nCid,Moe,cid@x.org,5e6f,New"},
        ConversionCase{"comma_form", "\nAnn,Lee,ann@x.org,1a2b,Home\nBob,Ray,bob@x.org,3c4d,Office", -1, std::nullopt},
        ConversionCase{"comma_form_with_blanks_in_names", "\nAnn Marie,Van Lee,ann@x.org,1a2b,Home Office", -1,
                       std::nullopt},
        ConversionCase{"comma_in_five_blank_words", "\nAnn, Lee ann@x.org 1a2b Home", -1, std::nullopt},
        ConversionCase{"fourth_word_not_a_computer_id", "Dear Ann how are you\nall is well here\n", -1, std::nullopt},
        ConversionCase{"four_words", "Ann Lee ann@x.org 1a2b\n", -1, std::nullopt},
        ConversionCase{"six_words", "Ann Lee ann@x.org 1a2b Home Extra\n", -1, std::nullopt},
        ConversionCase{"empty", "", -1, std::nullopt},
        ConversionCase{"binary", std::string("\0\xff\x01 \x02 \x03 \x04\n", 10), -1, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(Conversion, MissingFileIsReportedAndNothingIsCreated) {
    TempFolder folder;
    // A missing file gives -2, and no file is created in its place.
    EXPECT_EQ(ConvertBlankSeparatedBook(folder.file("absent.txt")), -2);
    EXPECT_TRUE(folder.entries().empty());
}

TEST(Conversion, WorksBesideTheFileNotInTheWorkingFolder) {
    TempFolder book, elsewhere;
    const auto previous = std::filesystem::current_path();
    // The working folder is moved elsewhere so that a scratch file made there would show up in it.
    std::filesystem::current_path(elsewhere.path());
    writeFile(book.file("Contact.qrnc"), "Ann Lee ann@x.org 1a2b Home");
    // A file with the old fixed scratch name must not be touched.
    writeFile(elsewhere.file("TempAddressBook.txt"), "someone else's");
    const int result = ConvertBlankSeparatedBook(book.file("Contact.qrnc"));
    // Restored before any check, so a failing expectation does not leave the process in the wrong
    // folder.
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile(book.file("Contact.qrnc")), "\nAnn,Lee,ann@x.org,1a2b,Home");
    EXPECT_EQ(readFile(elsewhere.file("TempAddressBook.txt")), "someone else's");
    EXPECT_EQ(elsewhere.entries(), (std::vector<std::string>{"TempAddressBook.txt"}));
}

TEST(Conversion, FailedRewriteLeavesTheOriginal) {
    TempFolder folder;
    const std::string path = folder.file("Book.txt");
    std::string content;
    // 20 lines of 28 bytes make 560 bytes, well past the 100-byte limit set below, so the rewrite
    // cannot finish.
    for (int i = 0; i < 20; ++i) content += "Ann Lee ann@x.org 1a2b Home\n";
    writeFile(path, content);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int result = ConvertBlankSeparatedBook(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(readFile(path), content);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Book.txt"}));
}

}  // namespace
}  // namespace selvane::addressbook
