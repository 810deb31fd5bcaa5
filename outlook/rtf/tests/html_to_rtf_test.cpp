/*
 * Unit tests for ConvertHtmlToRtf. A table of inputs is compared with a header rebuilt
 * independently plus the expected body. Further tests check the code page written into the header,
 * failure on an unclosed "<", and the exact output size of a megabyte of tags. Two reader checks
 * close the file: the external unrtf tool, started with posix_spawnp, and the project's
 * plainTextOf.
 */
#include "selvane/rtf/html_to_rtf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "selvane/mapi/rtf_text.h"

// posix_spawnp below passes this so unrtf inherits the test's environment.
extern char** environ;

namespace {

using selvane::rtf::ConvertHtmlToRtf;

// A separate copy of the converter's header, so a change to either shows up as a failure.
std::string headerFor(const std::string& cp)
{
    return "{\\rtf1\\ansi\\ansicpg" + cp + "\\fromhtml1\\deff0{\\fonttbl\r\n"
           "{\\f0\\fswiss\\fcharset" + cp + " Arial;}\r\n"
           "{\\f1\\fmodern\\fcharset" + cp + " Courier New;}\r\n"
           "{\\f2\\fnil\\fcharset" + cp + " Symbol;}\r\n"
           "{\\f3\\fmodern\\fcharset" + cp + " Courier New;}}\r\n"
           "\\uc1\\pard\\plain\\deftab360 \\f0\\fs24\r\n";
}

// A return other than 1 is only a non-fatal failure; the output is returned either way.
std::string converted(const std::string& html, int codePage = 0)
{
    std::string out;
    EXPECT_EQ(ConvertHtmlToRtf(html, codePage, out), 1) << html;
    return out;
}

TEST(HtmlToRtf, BodyRules)
{
    struct Case {
        const char* name;
        std::string html;
        std::string body;  // what follows the header, before the closing brace
    };
    const Case cases[] = {
        {"empty input", "", ""},
        {"plain text", "Hello", "Hello"},
        {"paragraph", "<p>Hi</p>", "{\\*\\htmltag0 \\par<p>}Hi{\\*\\htmltag8 </p>}"},
        {"paragraph with attribute, upper case", "<P class=x>", "{\\*\\htmltag0 \\par<P class=x>}"},
        {"line breaks in both cases", "<BR><br class=x>", "{\\*\\htmltag0 \\par<BR>}{\\*\\htmltag0 \\par<br class=x>}"},
        {"look-alike tags get no paragraph mark", "<BRIGHT><pre><br/><b>",
         "{\\*\\htmltag0 <BRIGHT>}{\\*\\htmltag0 <pre>}{\\*\\htmltag0 <br/>}{\\*\\htmltag0 <b>}"},
        {"closing line break", "</br>", "{\\*\\htmltag8 </br>}"},
        {"brace inside a tag", "<a title=\"{x}\">", "{\\*\\htmltag0 <a title=\"\\{x\\}\">}"},
        {"braces and backslash in text", "a{b}\\c", "a\\{b\\}\\\\c"},
        {"high byte", "caf\xE9", "caf\\'E9"},
        {"UTF-8 bytes one by one", "\xC3\xA9", "\\'C3\\'A9"},
        {"tab", "a\tb", "a\\tab b"},
        {"CR LF gets a blank before it", "a\r\nb", "a \r\nb"},
        {"lone LF and CR stay", "a\nb\rc\n\r", "a\nb\rc\n\r"},
        {"text line from a plain body", "first line<BR>\r\n", "first line{\\*\\htmltag0 \\par<BR>} \r\n"},
        {"greater-than without a tag", "a > b", "a > b"},
        // The last character is never looked at as a tag start.
        {"trailing less-than", "x<", "x<"},
        {"lone less-than", "<", "<"},
        // A "<" takes the first ">" after it in the text already rewritten.
        {"nested opening brackets", "<<b>", "{\\*\\htmltag0 <{\\*\\htmltag0 <b>}}"},
    };
    // The case name is attached to any failure reported inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(converted(c.html), headerFor("0") + c.body + "}");
    }
}

TEST(HtmlToRtf, CodePageGoesIntoTheHeader)
{
    struct Case {
        int codePage;
        const char* written;
    };
    // Code page 65001 comes out as "0" in both the ansicpg and fcharset fields.
    for (const Case& c : {Case{0, "0"}, Case{1252, "1252"}, Case{65001, "0"}, Case{932, "932"}}) {
        EXPECT_EQ(converted("x", c.codePage), headerFor(c.written) + "x}");
    }
}

TEST(HtmlToRtf, UnclosedTagFailsAndReturnsTheInput)
{
    // Each input has a "<" with no ">" after it, e.g. "{<x}" escapes to "\{<x\}", which still has
    // none.
    for (const std::string html : {"a < b", "<p>fine</p><b", "<<", "{<x}", "\t<\xE9 "}) {
        SCOPED_TRACE(html);
        // Starting from "previous" shows that the output is overwritten with the input on failure.
        std::string out = "previous";
        EXPECT_EQ(ConvertHtmlToRtf(html, 0, out), 0);
        EXPECT_EQ(out, html);
    }
}

TEST(HtmlToRtf, ManyTagsInALargeInputAreAllWrapped)
{
    // A megabyte of short paragraphs.
    std::string html;
    // Each piece is 19 characters, and the loop stops once the size reaches 1 << 20. That gives
    // 55189 pieces of 1048591 characters, so size / 19 counts them exactly.
    while (html.size() < (1u << 20)) {
        html += "<p>line of text</p>";
    }
    const std::string rtf = converted(html);
    EXPECT_EQ(rtf.size(), headerFor("0").size() +
                              (html.size() / 19) * std::string("{\\*\\htmltag0 \\par<p>}line of text{\\*\\htmltag8 </p>}").size() + 1);
}

// Runs `unrtf --text` on the RTF and returns what it prints.
std::string unrtfText(const std::string& rtf)
{
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp replaces the trailing XXXXXX in place, so path names the real file afterwards.
    std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/selvane-unrtf-XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, rtf.data(), rtf.size()), static_cast<ssize_t>(rtf.size()));
    close(fd);

    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end. The parent closes its own write end below,
    // so read sees end-of-file once unrtf exits.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("unrtf"), const_cast<char*>("--text"), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "unrtf", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // The pipe is read only when the spawn succeeded, until end-of-file or an error.
    while (spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = -1;
    if (spawned == 0) {
        waitpid(pid, &status, 0);
    }
    // The temporary file is removed before the checks, so it is gone even when they fail.
    unlink(path.c_str());
    EXPECT_EQ(spawned, 0) << "unrtf is not installed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return text;
}

// Paragraphs, a break, braces, a backslash and a tab, so tags and escaping are both exercised.
const std::string kLetter =
    "<html><body><p>First paragraph</p><p>Second paragraph<br>third line after a break</p>"
    "<P class=\"sig\">Regards {team} \\ \t signed</P></body></html>";

TEST(HtmlToRtf, UnrtfReadsTheTextWithoutTheMarkup)
{
    const std::string text = unrtfText(converted(kLetter));
    std::size_t at = 0;
    // Each search starts where the previous piece was found, so the pieces must appear in this
    // order.
    for (const char* piece : {"First paragraph", "Second paragraph", "third line after a break", "Regards {team} \\"}) {
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " in:\n" << text;
        at = found;
    }
    // None of the carried tags or the htmltag control word may show in the plain text.
    for (const char* markup : {"<p>", "<br>", "</P>", "htmltag", "<html>"}) {
        EXPECT_EQ(text.find(markup), std::string::npos) << markup << " in:\n" << text;
    }
}

TEST(HtmlToRtf, TagsThatBreakLinesComeOutAsParagraphs)
{
    // A reader that follows the carried HTML turns the paragraph marks kept
    // with <p> and <br> into line breaks, and shows nothing of the tags.
    EXPECT_EQ(selvane::mapi::rtf::plainTextOf(converted(kLetter)),
              "\r\nFirst paragraph\r\nSecond paragraph\r\nthird line after a break\r\n"
              "Regards {team} \\ \t signed");
    // A plain-text body marked up line by line keeps its lines (the raw line
    // ends are layout only; the blank put before each stays).
    EXPECT_EQ(selvane::mapi::rtf::plainTextOf(converted("one<BR>\r\ntwo<BR>\r\n")), "one\r\n two\r\n ");
}

}  // namespace
