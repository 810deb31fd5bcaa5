// A user-interface script: what the user does, in order, as text (the format
// is described in docs/ui-script.md). Programs run under a script with
// SELVANE_UI_SCRIPT so that whole roads through them can be replayed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::ui::script {

// A control named by its id or by its template text.
struct ControlRef {
    int id = 0;
    std::string text;  // used when byText
    bool byText = false;
};

enum class ActionKind {
    Type, Click, Choose, Select, DoubleClick, Header, Toggle,
    Escape, Close, Help, SystemMenu, Expect,
};

enum class ExpectKind { Text, Enabled, Disabled, Visible, Hidden, Checked, Unchecked, Count };

struct Action {
    ActionKind kind = ActionKind::Click;
    ControlRef control;
    std::string text;          // Type, Choose by text, Expect text
    bool byText = false;       // Choose by item text
    std::vector<int> numbers;  // Choose/DoubleClick/Header/Toggle/SystemMenu: one; Select: any; Expect count: one
    ExpectKind expect = ExpectKind::Text;
    int line = 0;
};

enum class StepKind { Answer, Dialog, Files, Folder };

struct Step {
    StepKind kind = StepKind::Answer;
    int answer = 0;                  // Answer
    std::string text;                // Answer: "contains" text; Dialog: caption; Folder: folder ("" cancels)
    std::vector<std::string> paths;  // Files (empty cancels)
    int filterIndex = 0;             // Files: 0 leaves the preselected filter
    std::vector<Action> actions;     // Dialog
    int line = 0;
};

struct Script {
    std::vector<Step> steps;
};

class ParseError : public std::runtime_error {
public:
    ParseError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

Script parseScript(std::string_view text);

// The keyword an action is written with ("click", "type", ...).
std::string actionKeyword(ActionKind kind);

// Writes `text` as a quoted script string (the inverse of the parser's quoting).
std::string quote(std::string_view text);

}  // namespace selvane::ui::script
