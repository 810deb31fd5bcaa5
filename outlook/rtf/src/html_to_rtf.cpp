#include "selvane/rtf/html_to_rtf.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace selvane::rtf {

namespace {

constexpr int kUtf8CodePage = 65001;

// Tabs, braces, backslashes and bytes of 128 and more as RTF writes them; a
// blank goes before every CR LF pair.
std::string escapeText(const std::string& input)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(input.size() + input.size() / 8);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') {
            out += " \r";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Paragraph ("P") and line-break ("BR") tags start a new paragraph.
bool breaksParagraph(std::string_view afterOpeningBracket)
{
    return startsWithNoCase(afterOpeningBracket, "P>") || startsWithNoCase(afterOpeningBracket, "P ") ||
           startsWithNoCase(afterOpeningBracket, "BR>") || startsWithNoCase(afterOpeningBracket, "BR ");
}

// The text is rewritten from its end towards its start, each "<" taking the
// first ">" of the already rewritten text after it. That text is kept
// reversed, with the positions of its ">" characters on a stack, so every
// step costs only the length of the tag it wraps.
class TagWrapper {
public:
    bool wrap(const std::string& text, std::string& out)
    {
        if (!text.empty()) {
            prepend(std::string_view(&text.back(), 1));
        }
        for (std::size_t i = text.size() >= 2 ? text.size() - 1 : 0; i-- > 0;) {
            if (text[i] != '<') {
                prepend(std::string_view(&text[i], 1));
                continue;
            }
            if (closers_.empty()) {
                return false;
            }
            const std::size_t closer = closers_.back();
            closers_.pop_back();
            std::string afterBracket(reversed_.rbegin(), reversed_.rend() - static_cast<std::ptrdiff_t>(closer));
            reversed_.resize(closer);

            std::string group = afterBracket.rfind('/', 0) == 0 ? "{\\*\\htmltag8 " : "{\\*\\htmltag0 ";
            if (breaksParagraph(afterBracket)) {
                group += "\\par";
            }
            group += '<';
            group += afterBracket;
            group += '}';
            prepend(group);
        }
        out.assign(reversed_.rbegin(), reversed_.rend());
        return true;
    }

private:
    void prepend(std::string_view piece)
    {
        for (auto it = piece.rbegin(); it != piece.rend(); ++it) {
            if (*it == '>') {
                closers_.push_back(reversed_.size());
            }
            reversed_ += *it;
        }
    }

    std::string reversed_;
    std::vector<std::size_t> closers_;
};

std::string header(int codePage)
{
    const std::string cp = std::to_string(codePage);
    return "{\\rtf1\\ansi\\ansicpg" + cp + "\\fromhtml1\\deff0{\\fonttbl\r\n" +
           "{\\f0\\fswiss\\fcharset" + cp + " Arial;}\r\n" +
           "{\\f1\\fmodern\\fcharset" + cp + " Courier New;}\r\n" +
           "{\\f2\\fnil\\fcharset" + cp + " Symbol;}\r\n" +
           "{\\f3\\fmodern\\fcharset" + cp + " Courier New;}}\r\n" +
           "\\uc1\\pard\\plain\\deftab360 \\f0\\fs24\r\n";
}

}  // namespace

int ConvertHtmlToRtf(const std::string& input, int codePage, std::string& output)
{
    if (codePage == kUtf8CodePage) {
        codePage = 0;
    }
    std::string body;
    if (!TagWrapper().wrap(escapeText(input), body)) {
        output = input;
        return 0;
    }
    output = header(codePage) + body + "}";
    return 1;
}

}  // namespace selvane::rtf
