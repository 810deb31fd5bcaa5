#include "selvane/mapi/rtf_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace selvane::mapi::rtf {

namespace {

// Groups that hold something other than the document's text.
constexpr std::array<std::string_view, 24> kDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl",
    "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "listtable",
    "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata", "datastore",
    "latentstyles", "fldinst", "filetbl",
};

// Each group starts as a copy of its parent's state, so settings reach nested groups and end at
// the closing brace.
struct GroupState {
    // When set, both the group's text and its breaks are dropped.
    bool skip = false;
    bool markupOnly = false;  // HTML carried inside the RTF: its breaks count, its text does not
    int unicodeSkip = 1;  // characters that stand in for each \u
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class TextExtractor {
public:
    // The input is cut at the first NUL, so a terminated buffer yields only the text before it.
    explicit TextExtractor(std::string_view rtf) : in_(rtf.substr(0, rtf.find('\0'))) {}

    std::string run()
    {
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{': groups_.push_back(state()); break;
            case '}':
                // The outermost state is never popped, so state() stays valid even with unbalanced
                // closing braces.
                if (groups_.size() > 1) {
                    groups_.pop_back();
                }
                break;
            case '\\': control(); break;
            case '\r':
            case '\n': break;  // raw line breaks carry no meaning in RTF
            default: text(c); break;
            }
        }
        return std::move(out_);
    }

private:
    GroupState& state() { return groups_.back(); }

    void text(char c)
    {
        if (state().skip || state().markupOnly) {
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        out_ += c;
    }

    void control()
    {
        if (pos_ >= in_.size()) {
            return;
        }
        const char c = in_[pos_];
        // A non-letter after a backslash is a one-character control symbol.
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
            ++pos_;
            symbol(c);
            return;
        }
        const std::size_t start = pos_;
        // Control words are capped at 32 letters. Any further letters fall back to the main loop
        // and are treated as text.
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) != 0 &&
               pos_ - start < 32) {
            ++pos_;
        }
        const std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) != 0) {
            if (digits++ < 9) {
                param = param * 10 + (in_[pos_] - '0');
            }
            hasParam = true;
            ++pos_;
        }
        if (negative) {
            param = -param;
        }
        // A single space ends a control word and is consumed with it.
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        controlWord(word, hasParam, param);
    }

    void controlWord(std::string_view word, bool hasParam, long param)
    {
        // A destination word skips the rest of its group and, through the copied state, every
        // group nested in it. "{\fonttbl{\f0 Arial;}}" therefore yields nothing.
        if (std::find(kDestinations.begin(), kDestinations.end(), word) != kDestinations.end()) {
            state().skip = true;
        } else if (word == "htmltag") {
            // An HTML tag kept in the RTF: ignorable for plain readers, but a
            // paragraph mark inside it stands for the break the tag makes.
            state().skip = false;
            // Clearing skip lets paragraph marks inside the tag group through, since emit checks
            // only skip.
            state().markupOnly = true;
        } else if (word == "par" || word == "line") {
            emit("\r\n");
        } else if (word == "tab") {
            emit("\t");
        } else if (word == "uc" && hasParam) {
            // The fallback count is clamped to 0..8.
            state().unicodeSkip = static_cast<int>(std::clamp<long>(param, 0, 8));
        } else if (word == "u" && hasParam) {
            if (!state().skip && !state().markupOnly) {
                appendUtf8(out_, static_cast<std::uint32_t>(param < 0 ? param + 65536 : param) & 0xFFFF);
                pendingSkip_ = state().unicodeSkip;
            }
        } else if (word == "bin" && hasParam && param > 0) {
            // \binN skips N raw bytes, stopping at the end of the input.
            pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(param));
        }
    }

    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': text(c); break;
        case '~': text(' '); break;
        case '_': text('-'); break;
        // \* marks the current group as an ignorable destination.
        case '*': state().skip = true; break;
        case '\r':
        case '\n': emit("\r\n"); break;
        case '\'': {
            // Two hexadecimal digits; an incomplete escape is dropped whole.
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                value = value * 16 + hexValue(in_[pos_++]);
                ++digits;
            }
            if (digits == 2) {
                text(static_cast<char>(value));
            }
            break;
        }
        default: break;
        }
    }

    void emit(std::string_view s)
    {
        if (!state().skip) {
            // A break cancels any remaining fallback skip and, unlike text, is output even in
            // markup-only groups.
            pendingSkip_ = 0;
            out_ += s;
        }
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_{GroupState{}};
    int pendingSkip_ = 0;
    std::string out_;
};

}  // namespace

std::string plainTextOf(std::string_view rtf) { return TextExtractor(rtf).run(); }

std::string rtfFromPlainText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // The header declares code page 65001 and one font. Its font table is a destination, so
    // plainTextOf skips it on the way back.
    std::string out = "{\\rtf1\\ansi\\ansicpg65001\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            // A CRLF pair becomes one \par; a lone CR or LF also becomes one.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "\\par\r\n";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c != 0) {
            out += static_cast<char>(c);
        }
    }
    out += '}';
    return out;
}

}  // namespace selvane::mapi::rtf
