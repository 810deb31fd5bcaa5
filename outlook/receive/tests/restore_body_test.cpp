// A decrypted body back into the message, by its format and Outlook's version.
#include <cstdio>
#include <fstream>

#include "receive_fixture.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::mailreceive::testing {
namespace {

// Tests RestoreBody, which writes a decrypted body file back into a message as plain text, HTML or
// rich text, chosen by file extension and settings_.outlookMajorVersion. The fixture creates one
// Inbox record whose body is the encrypted notice and wraps it as an IMessage. restore writes the
// content to a scratch file, builds a DecryptionRun on state_ and settings_, and calls
// RestoreBody, which returns kDone or kFailed. unrtfText renders the record's rich text with the
// external unrtf tool, so tests see the words a reader would. Failure cases make one host call
// fail with E_FAIL and expect a numbered error box.
class RestoreBodyTest : public ReceiveFixture {
protected:
    // message_ wraps record_, which works because record_ is declared first and so is initialised
    // first.
    RestoreBodyTest()
        : record_(host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kInbox))),
          message_(outlook::host::newMessageObject(host_.sharedMailbox(), record_)) {
        record_->setBody(mailsend::kEncryptedNotice);
    }
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = scratch_.File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // The version is stored in settings_ before each run. depth 1, the default, is the outermost
    // body.
    int restore(const std::string& content, const std::string& extension, int version, int depth = 1) {
        settings_.outlookMajorVersion = version;
        DecryptionRun run(state_, settings_, nullptr);
        return RestoreBody(run, message_.get(), writeFile("body", content), extension, depth);
    }
    // What Debian's unrtf makes of the message's rich text.
    std::string unrtfText() {
        const std::string path = writeFile("body.rtf", record_->rtfBody().value_or(""));
        // The path is single-quoted for the shell and stderr is discarded. A failed popen leaves a
        // null pipe and an empty result.
        std::string command = "unrtf --text '" + path + "' 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
        // unrtf starts with comment lines and a rule of dashes.
        const std::size_t rule = out.find("-----------------\n");
        // Removes everything up to the end of the dashed rule line. Without a rule the whole
        // output is returned.
        return rule == std::string::npos ? out : out.substr(out.find('\n', rule) + 1);
    }

    std::shared_ptr<MessageData> record_;
    mapi::ComPtr<IMessage> message_;
};

// Two paragraphs, so unrtf shows them as two lines.
const std::string kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Dear Ann,\\par Figures attached.\\par}";

TEST_F(RestoreBodyTest, RichTextGoesBackAsRichTextInEveryVersion) {
    // Versions 8 through 12 all keep rich text as rich text.
    for (const int version : {8, 9, 10, 11, 12}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(restore(kRtf, ".RTF", version), kDone);
        EXPECT_EQ(record_->rtfBody(), kRtf);
        EXPECT_EQ(unrtfText(), "Dear Ann,\nFigures attached.\n");
        // The plain body also receives the text.
        EXPECT_NE(record_->body().value_or("").find("Figures attached."), std::string::npos);
    }
}

TEST_F(RestoreBodyTest, WithoutRichTextViewersHtmlAndTextKeepTheirOwnProperties) {
    const std::string html = "<html><body><p>Hello</p></body></html>";
    ASSERT_EQ(restore(html, ".HTML", 9), kDone);
    EXPECT_EQ(record_->htmlBody(), html);
    // HTML keeps its own property under versions 9 and 8 alike.
    ASSERT_EQ(restore(html, ".HTM", 8), kDone);
    EXPECT_EQ(record_->htmlBody(), html);
    ASSERT_EQ(restore("line one\r\nline two\r\n", ".TXT", 9), kDone);
    // CRLF line ends come back unchanged.
    EXPECT_EQ(record_->body(), "line one\r\nline two\r\n");
}

TEST_F(RestoreBodyTest, PlainTextUnderOutlook2003BecomesRichTextWithLineBreaks) {
    // Under versions 10 and 11, plain text is stored as HTML-derived rich text.
    for (const int version : {10, 11}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(restore("line one\nline two {braced}\n", ".TXT", version), kDone);
        const std::string rtf = record_->rtfBody().value_or("");
        // rfind from position 0 tests that the string starts with the prefix.
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg0\\fromhtml1", 0), 0u) << rtf;
        // Each newline is followed by an htmltag0 group holding \par<BR>, and the braces are
        // escaped as \{ and \}.
        EXPECT_NE(rtf.find("line one\n{\\*\\htmltag0 \\par<BR>}line two \\{braced\\}\n{\\*\\htmltag0 \\par<BR>}"),
                  std::string::npos)
            << rtf;
        // The plain body follows the paragraph marks of the tags.
        const std::string body = record_->body().value_or("");
        EXPECT_LT(body.find("line one"), body.find("line two {braced}"));
        EXPECT_NE(body.find('\n'), std::string::npos);
        // unrtf skips the tag groups with their marks but reads the words.
        EXPECT_NE(unrtfText().find("line two {braced}"), std::string::npos);
    }
}

TEST_F(RestoreBodyTest, HtmlUnderOutlook2003IsCarriedInRichText) {
    ASSERT_EQ(restore("<p>Hi</p>", ".HTML", 11), kDone);
    const std::string rtf = record_->rtfBody().value_or("");
    // The opening tag rides in htmltag0 with a paragraph mark and the closing tag in htmltag8, so
    // unrtf shows only "Hi".
    EXPECT_NE(rtf.find("{\\*\\htmltag0 \\par<p>}Hi{\\*\\htmltag8 </p>}"), std::string::npos) << rtf;
    EXPECT_EQ(unrtfText(), "Hi");
}

TEST_F(RestoreBodyTest, AnyOtherExtensionIsPlainBody) {
    // An extension other than RTF, HTML, HTM or TXT is written to the plain body, here under
    // version 11.
    ASSERT_EQ(restore("odd body", ".DOC", 11), kDone);
    EXPECT_EQ(record_->body(), "odd body");
}

TEST_F(RestoreBodyTest, OnlyTheOutermostBodyReplacesTheCachedBody) {
    state_.cachedDecryptedBody = "notice";
    // At depth 2 the cached body is left alone. Only depth 1 replaces it, with "Decrypted Message
    // Body".
    ASSERT_EQ(restore("inner", ".TXT", 9, 2), kDone);
    EXPECT_EQ(state_.cachedDecryptedBody, "notice");
    ASSERT_EQ(restore("outer", ".TXT", 9, 1), kDone);
    EXPECT_EQ(state_.cachedDecryptedBody, "Decrypted Message Body");
}

struct FailureCase {
    // File extension of the body being restored.
    std::string extension;
    // Outlook major version in force for the run.
    int version;
    // The host object whose call fails: a message, or a stream named by its property tag.
    std::string kind;
    // Name of the call that fails.
    std::string method;
    // Error number expected in the box text.
    std::string code;
};

// Names each case by extension, version and expected error number in test output.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.extension << " under " << c.version << ": " << c.code; }

class RestoreBodyFailureTest : public RestoreBodyTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RestoreBodyFailureTest, EachFailingStepShowsItsNumber) {
    const FailureCase& c = GetParam();
    // Only the first call of that method fails.
    host_.failures().fail(c.kind, c.method, 1, E_FAIL);
    ui_->answer(ui::kAnswerOk, "An Error occurred while decrypting email. Error " + c.code);

    // RTF content for the .RTF cases, a short HTML fragment for the rest, the .TXT case included.
    EXPECT_EQ(restore(c.extension == ".RTF" ? kRtf : "<p>x</p>", c.extension, c.version), kFailed);

    EXPECT_EQ(ui_->messageBoxes()[0].text, "An Error occurred while decrypting email. Error " + c.code);
    EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
}

// Each failing step maps to its own number, for example a failed stream Commit is 315 for RTF
// under version 9 but 317 for text.
INSTANTIATE_TEST_SUITE_P(
    Steps, RestoreBodyFailureTest,
    ::testing::Values(FailureCase{".RTF", 11, "Message", "OpenProperty", "314"},
                      FailureCase{".RTF", 9, "Stream 0x10090102", "Commit", "315"},
                      FailureCase{".HTML", 11, "Message", "OpenProperty", "314.1"},
                      FailureCase{".TXT", 11, "Stream 0x10090102", "Commit", "314.2"},
                      FailureCase{".HTML", 9, "Stream 0x1013001E", "Write", "316"},
                      FailureCase{".TXT", 9, "Stream 0x1000001E", "Commit", "317"}));

TEST_F(RestoreBodyTest, AMissingFileIs318) {
    DecryptionRun run(state_, settings_, nullptr);
    ui_->answer(ui::kAnswerOk, "Error 318");
    // The scratch path is never written, so reading it fails with 318. No version is set, so
    // settings_ keeps its default.
    EXPECT_EQ(RestoreBody(run, message_.get(), scratch_.File("gone"), ".TXT", 1), kFailed);
}

}  // namespace
}  // namespace selvane::mailreceive::testing
