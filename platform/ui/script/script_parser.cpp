/*
 * Turns script text into a Script, one line at a time: each line is split into tokens, an
 * unindented line becomes a Step, and an indented line becomes an Action appended to the latest
 * dialog step. LineParser walks a line's tokens from left to right. Every parse function must use
 * up every token, because done() rejects anything left over. Errors are thrown as ParseError
 * carrying the 1-based line number. actionKeyword and quote go the other way, producing script
 * text from parsed values.
 */
#include <charconv>
#include <optional>

#include "script/script.h"

namespace selvane::ui::script {
namespace {

// One word of a line; quoted marks text that came from a "..." string, so a quoted "cancel" or
// "12" is never read as a keyword or a number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits one line, without its newline, into tokens. Spaces, tabs and carriage returns separate
// words, and # outside quotes ends the line. A quote mark also ends a bare word, so abc"x" yields
// two tokens; click "&Save" # go yields click and the quoted &Save.
std::vector<Token> tokenize(std::string_view line, int lineNumber) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting '\r' as a blank lets files with CRLF line endings parse the same as LF files.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{{}, true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // i moves past d before d is examined, so after the closing quote i already points
                // at the next character.
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    token.text += d;
                    continue;
                }
                // A backslash as the last character of the line leaves closed false, so the line
                // is reported as unterminated rather than as an unknown escape.
                if (i >= line.size()) break;
                char e = line[i++];
                switch (e) {
                    case 'n': token.text += '\n'; break;
                    case 't': token.text += '\t'; break;
                    case 'r': token.text += '\r'; break;
                    case '"': token.text += '"'; break;
                    case '\\': token.text += '\\'; break;
                    default: throw ParseError(lineNumber, std::string("unknown escape \\") + e);
                }
            }
            if (!closed) throw ParseError(lineNumber, "unterminated quoted text");
            tokens.push_back(std::move(token));
        } else {
            // A bare word stops at a blank, a quote mark or #, so click 5#note still yields the
            // number 5.
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"' &&
                   line[i] != '#')
                ++i;
            tokens.push_back(Token{std::string(line.substr(start, i - start)), false});
        }
    }
    return tokens;
}

// Reads a whole bare token as a decimal int. Quoted tokens, empty text, trailing characters such
// as 12px, and values outside int range all give nullopt. from_chars accepts a leading minus but
// not a plus, so -3 parses and +3 does not.
std::optional<int> asNumber(const Token& token) {
    if (token.quoted || token.text.empty()) return std::nullopt;
    int value = 0;
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Cursor over one line's tokens. take advances next_, the typed readers check the kind of token
// they took, and every failure throws ParseError with this line's number.
class LineParser {
public:
    LineParser(std::vector<Token> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}

    bool atEnd() const { return next_ >= tokens_.size(); }
    const std::string& word() const { return tokens_.front().text; }
    int line() const { return line_; }

    [[noreturn]] void fail(const std::string& message) const { throw ParseError(line_, message); }

    // The returned reference stays valid because tokens_ is not changed after construction.
    const Token& take(const char* what) {
        if (atEnd()) fail(std::string("missing ") + what);
        return tokens_[next_++];
    }
    int number(const char* what) {
        const Token& token = take(what);
        auto value = asNumber(token);
        if (!value) fail(std::string("expected a number for ") + what + ", found \"" + token.text + "\"");
        return *value;
    }
    std::string quoted(const char* what) {
        const Token& token = take(what);
        if (!token.quoted) fail(std::string("expected quoted text for ") + what + ", found " + token.text);
        return token.text;
    }
    // A quoted token names a control by its template text, and a bare token must be its numeric
    // id, so click 5 and click "OK" parse while click OK fails.
    ControlRef control() {
        const Token& token = take("control");
        if (token.quoted) return ControlRef{0, token.text, true};
        auto value = asNumber(token);
        if (!value) fail("expected a control id or quoted control text, found " + token.text);
        return ControlRef{*value, {}, false};
    }
    // Only bare tokens can match a keyword, so a path written as "filter" in quotes is still taken
    // as a path.
    bool peekKeyword(const char* keyword) const {
        return !atEnd() && !tokens_[next_].quoted && tokens_[next_].text == keyword;
    }
    void done() const {
        if (!atEnd()) fail("unexpected \"" + tokens_[next_].text + "\" at the end of the line");
    }
    void skipWord() { ++next_; }

private:
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    int line_;
};

// A bare number is used as the answer as it stands. Otherwise the text must be one of the listed
// names, each mapped to a fixed number. Only the text is compared, so a quoted "Ok" also matches.
int parseAnswer(LineParser& p) {
    const Token& token = p.take("answer");
    if (auto value = asNumber(token)) return *value;
    const std::string& name = token.text;
    if (name == "Ok" || name == "OK") return 1;
    if (name == "Cancel") return 2;
    if (name == "Yes") return 6;
    if (name == "No") return 7;
    p.fail("unknown answer \"" + name + "\" (Ok, Cancel, Yes, No)");
}

// Builds one Step from an unindented line. A dialog's actions are not read here; parseScript
// attaches the indented lines that follow.
Step parseTopLevel(LineParser& p) {
    Step step;
    step.line = p.line();
    std::string keyword = p.take("keyword").text;
    if (keyword == "answer") {
        step.kind = StepKind::Answer;
        step.answer = parseAnswer(p);
        if (p.peekKeyword("contains")) {
            p.skipWord();
            step.text = p.quoted("contains");
        }
    } else if (keyword == "dialog") {
        step.kind = StepKind::Dialog;
        step.text = p.quoted("dialog caption");
    } else if (keyword == "files") {
        step.kind = StepKind::Files;
        // files cancel leaves paths empty, which the header defines as cancelling. Otherwise
        // quoted paths are read up to filter or the end of the line: files "a" "b" filter 2 gives
        // two paths and filterIndex 2.
        if (p.peekKeyword("cancel")) {
            p.skipWord();
        } else {
            while (!p.atEnd() && !p.peekKeyword("filter")) step.paths.push_back(p.quoted("path"));
            if (step.paths.empty()) p.fail("files needs at least one quoted path, or cancel");
            if (p.peekKeyword("filter")) {
                p.skipWord();
                step.filterIndex = p.number("filter");
                // Filters count from 1, so that filterIndex 0 can keep meaning the preselected
                // filter when no filter word is written.
                if (step.filterIndex < 1) p.fail("filter counts from 1");
            }
        }
    } else if (keyword == "folder") {
        step.kind = StepKind::Folder;
        // folder cancel and folder "" both leave text empty. With empty text, any token still left
        // fails here, with a message that matches the cancel case.
        if (p.peekKeyword("cancel")) p.skipWord();
        else step.text = p.quoted("folder");
        if (step.text.empty() && !p.atEnd()) p.fail("folder needs a quoted path or cancel");
    } else {
        p.fail("unknown step \"" + keyword + "\" (answer, dialog, files, folder)");
    }
    // Each branch stops right after its last expected token, so done() rejects extras such as a
    // second caption.
    p.done();
    return step;
}

// Builds one Action from an indented line. Which of control, text and numbers get filled depends
// on the keyword, as the Action field comments list.
Action parseAction(LineParser& p) {
    Action action;
    action.line = p.line();
    std::string keyword = p.take("action").text;
    if (keyword == "type") {
        action.kind = ActionKind::Type;
        action.control = p.control();
        action.text = p.quoted("text");
    } else if (keyword == "click") {
        action.kind = ActionKind::Click;
        action.control = p.control();
    } else if (keyword == "choose") {
        action.kind = ActionKind::Choose;
        action.control = p.control();
        // A quoted item selects by item text and sets byText; a bare number is an item index.
        const Token& item = p.take("item");
        if (item.quoted) {
            action.byText = true;
            action.text = item.text;
        } else if (auto value = asNumber(item)) {
            action.numbers.push_back(*value);
        } else {
            p.fail("choose needs an item index or quoted item text");
        }
    } else if (keyword == "select") {
        action.kind = ActionKind::Select;
        // Every remaining token is read as a row, so select 3 yields control 3 with no rows, and
        // select 3 1 4 yields rows 1 and 4.
        action.control = p.control();
        while (!p.atEnd()) action.numbers.push_back(p.number("row"));
    } else if (keyword == "doubleclick" || keyword == "header" || keyword == "toggle") {
        // These three share one form: a control, then one number, called column in errors for
        // header and row otherwise.
        action.kind = keyword == "doubleclick" ? ActionKind::DoubleClick
                      : keyword == "header"    ? ActionKind::Header
                                               : ActionKind::Toggle;
        action.control = p.control();
        action.numbers.push_back(p.number(keyword == "header" ? "column" : "row"));
    } else if (keyword == "escape") {
        // escape, close and help take no control; applyAction likewise resolves none for them or
        // for sysmenu.
        action.kind = ActionKind::Escape;
    } else if (keyword == "close") {
        action.kind = ActionKind::Close;
    } else if (keyword == "help") {
        action.kind = ActionKind::Help;
    } else if (keyword == "sysmenu") {
        action.kind = ActionKind::SystemMenu;
        action.numbers.push_back(p.number("system-menu item"));
    } else if (keyword == "expect") {
        action.kind = ActionKind::Expect;
        action.control = p.control();
        // The expectation word is compared as text whether or not it was quoted.
        std::string what = p.take("what to expect").text;
        if (what == "text") {
            action.expect = ExpectKind::Text;
            action.text = p.quoted("text");
        } else if (what == "count") {
            action.expect = ExpectKind::Count;
            action.numbers.push_back(p.number("count"));
        } else if (what == "enabled") action.expect = ExpectKind::Enabled;
        else if (what == "disabled") action.expect = ExpectKind::Disabled;
        else if (what == "visible") action.expect = ExpectKind::Visible;
        else if (what == "hidden") action.expect = ExpectKind::Hidden;
        else if (what == "checked") action.expect = ExpectKind::Checked;
        else if (what == "unchecked") action.expect = ExpectKind::Unchecked;
        else p.fail("unknown expectation \"" + what + "\"");
    } else {
        p.fail("unknown action \"" + keyword + "\"");
    }
    p.done();
    return action;
}

}  // namespace

// Lines are split on '\n' only. A last line without a newline is still read, and a trailing
// newline adds no empty line. lineNumber counts blank and comment-only lines too, so error numbers
// match the file.
Script parseScript(std::string_view text) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::vector<Token> tokens = tokenize(line, lineNumber);
        // Blank and comment-only lines are dropped before indentation is looked at, so an indented
        // comment may appear anywhere, even before the first step.
        if (tokens.empty()) continue;
        // line cannot be empty here because it produced a token. Indentation is judged only by its
        // first character.
        bool indented = line.front() == ' ' || line.front() == '\t';
        LineParser parser(std::move(tokens), lineNumber);
        if (!indented) {
            script.steps.push_back(parseTopLevel(parser));
            continue;
        }
        // An indented action attaches to the most recent step, which must be a dialog. An indented
        // action before any step, or under an answer, files or folder line, fails here.
        if (script.steps.empty() || script.steps.back().kind != StepKind::Dialog)
            throw ParseError(lineNumber, "an indented action belongs under a dialog line");
        script.steps.back().actions.push_back(parseAction(parser));
    }
    return script;
}

// Returns the same keyword parseAction accepts for each kind; "?" is reached only for values
// outside the enum.
std::string actionKeyword(ActionKind kind) {
    switch (kind) {
        case ActionKind::Type: return "type";
        case ActionKind::Click: return "click";
        case ActionKind::Choose: return "choose";
        case ActionKind::Select: return "select";
        case ActionKind::DoubleClick: return "doubleclick";
        case ActionKind::Header: return "header";
        case ActionKind::Toggle: return "toggle";
        case ActionKind::Escape: return "escape";
        case ActionKind::Close: return "close";
        case ActionKind::Help: return "help";
        case ActionKind::SystemMenu: return "sysmenu";
        case ActionKind::Expect: return "expect";
    }
    return "?";
}

// Escapes the same five characters the tokenizer unescapes, so tokenizing the result gives back
// the input. For example, a"b becomes "a\"b". A # inside the quotes needs no escape, since the
// tokenizer ignores it there.
std::string quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\t': quoted += "\\t"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace selvane::ui::script
