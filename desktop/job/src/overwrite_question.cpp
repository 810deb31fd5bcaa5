/*
 * Asks whether an existing container may be replaced. A small dialog shows the message and five
 * buttons laid out from one table. A click looks up the button's answer and ends the dialog, while
 * a close by any other route records Cancel. AskOverwrite runs the dialog modally and returns the
 * answer. AsksAgain and KeepsExisting let the caller tell one-time answers from ones that hold for
 * the rest of the run, and replacing from keeping.
 */
#include "selvane/job/overwrite_question.h"

#include <array>

#include "selvane/job/job_texts.h"

namespace selvane::job {

// Ask, Yes and No apply to one file only, so the next existing container is asked about again.
// YesToAll, NoToAll and Cancel return false.
bool AsksAgain(OverwriteAnswer answer) {
    return answer == OverwriteAnswer::Ask || answer == OverwriteAnswer::Yes || answer == OverwriteAnswer::No;
}

// No, NoToAll and Cancel leave the existing container in place; Ask, Yes and YesToAll do not.
bool KeepsExisting(OverwriteAnswer answer) {
    return answer == OverwriteAnswer::No || answer == OverwriteAnswer::NoToAll || answer == OverwriteAnswer::Cancel;
}

namespace {

struct AnswerButton {
    int id;
    std::string_view text;
    OverwriteAnswer answer;
};
// One table gives both the button order from left to right and the mapping from control id to
// answer that onCommand uses.
constexpr std::array<AnswerButton, 5> kButtons = {{
    {CDlgFileExistWarning::kYesToAll, "Yes To All", OverwriteAnswer::YesToAll},
    {CDlgFileExistWarning::kYes, "Yes", OverwriteAnswer::Yes},
    {CDlgFileExistWarning::kNoToAll, "No To All", OverwriteAnswer::NoToAll},
    {CDlgFileExistWarning::kNo, "No", OverwriteAnswer::No},
    {CDlgFileExistWarning::kCancel, "Cancel", OverwriteAnswer::Cancel},
}};

}  // namespace

ui::DialogTemplate CDlgFileExistWarning::dialogTemplate() const {
    constexpr int kMargin = 7, kButtonWidth = 50, kButtonHeight = 14, kGap = 4;
    // 2 * 7 + 5 * 50 + 4 * 4 = 280: five buttons with four gaps between them.
    constexpr int kWidth = 2 * kMargin + 5 * kButtonWidth + 4 * kGap;
    constexpr int kMessageHeight = 28;
    ui::DialogTemplate t;
    t.caption = std::string(kCaption);
    t.width = kWidth;
    // 7 + 28 + 4 + 14 + 7 = 60: the message, one gap and the button row, each block framed by a
    // margin.
    t.height = kMargin + kMessageHeight + kGap + kButtonHeight + kMargin;
    t.controls.push_back({kMessage, ui::ControlKind::Static, "", {kMargin, kMargin, kWidth - 2 * kMargin, kMessageHeight}});
    int x = kMargin;
    const int y = kMargin + kMessageHeight + kGap;
    for (const auto& button : kButtons) {
        // Yes is the default button, and onInit also gives it the focus.
        const std::uint32_t style = button.id == kYes ? ui::kDefault : ui::kNone;
        t.controls.push_back({button.id, ui::ControlKind::Button, std::string(button.text),
                              {x, y, kButtonWidth, kButtonHeight}, style});
        x += kButtonWidth + kGap;
    }
    return t;
}

void CDlgFileExistWarning::onInit() {
    // The template leaves the message empty, so the text is set once the window exists.
    window().setText(kMessage, message_);
    window().setFocus(kYes);
}

void CDlgFileExistWarning::onCommand(int controlId, ui::Event event, int /*param*/) {
    if (event != ui::Event::Clicked) return;
    for (const auto& button : kButtons) {
        if (button.id == controlId) {
            answer_ = button.answer;
            // answer_ is set before the dialog ends, so answer() is ready as soon as runModal
            // returns.
            window().endDialog(controlId);
            return;
        }
    }
}

// Sets Cancel whatever the close reason; the tests press Escape and expect the run to stop as it
// does for Cancel.
bool CDlgFileExistWarning::onClose(ui::CloseReason /*reason*/) {
    answer_ = OverwriteAnswer::Cancel;
    return true;
}

// The path comes first, followed by the question text; the tests expect "<path> already exists. Do
// you want to replace it?".
std::string OverwriteQuestionText(const std::string& containerPath) {
    return containerPath + std::string(text::kReplaceQuestion);
}

// Opens modally over the given owner; the answer is read from the dialog object after runModal
// returns.
OverwriteAnswer AskOverwrite(const std::string& containerPath, ui::Window* owner) {
    CDlgFileExistWarning question(OverwriteQuestionText(containerPath));
    ui::current().runModal(question, owner);
    return question.answer();
}

}  // namespace selvane::job
