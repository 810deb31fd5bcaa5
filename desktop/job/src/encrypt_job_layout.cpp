// The job window's controls, in dialog units: inputs at the top, options in
// the middle, the two contact lists below, the progress display and the
// buttons at the bottom.
#include "selvane/job/encrypt_job_dialog.h"
#include "selvane/job/job_texts.h"

namespace selvane::job {

namespace {

// Every other horizontal measure is derived from this overall width, so changing it moves the
// right column, the recipients list, the progress area and the bottom buttons together.
constexpr int kWidth = 440;
constexpr int kMargin = 7;
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 14;
// 440 - 7 - 78 = 355, so the right edge of each side button sits one margin inside the window
// edge.
constexpr int kRightColumn = kWidth - kMargin - kButtonWidth;  // side buttons
// 355 - 2 * 7 = 341; a list that starts at x 7 ends at 348, which leaves a one-margin gap before
// the side buttons.
constexpr int kListWidth = kRightColumn - 2 * kMargin;
constexpr int kFieldX = 66;  // fields after their labels
constexpr int kReportWidth = 190;
constexpr int kMoveWidth = 30;
// 440 - 14 - 10 = 416, the frame's inner width after a 5-unit inset on each side; the progress bar
// uses the same width.
constexpr int kStatusWidth = kWidth - 2 * kMargin - 10;
// progressControls divides the status width by this to get a character count.
constexpr int kUnitsPerCharacter = 4;  // a dialog unit is a quarter of the average character width

}  // namespace

// Controls are pushed row by row from the top, and the height is set only at the end from the
// bottom row. Remove, the output-folder row and the password row start disabled, and the progress
// area starts hidden.
ui::DialogTemplate CEncryptJobDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = caption_;
    t.width = kWidth;
    // The window's system menu gets one extra item, the About entry, with its text from the shared
    // text table.
    t.systemMenuItems = {{kAboutItem, std::string(text::kAboutItem)}};
    auto& c = t.controls;

    // Inputs
    c.push_back({kInputsLabel, ControlKind::Static, "&Input(s):", {kMargin, 7, 60, 8}});
    // Multi-select, so several inputs can be picked at once; scroll bars in both directions let
    // long paths and long lists be seen.
    c.push_back({kInputs, ControlKind::ListBox, "", {kMargin, 17, kListWidth, 62},
                 ui::kMultiSelect | ui::kHScroll | ui::kVScroll});
    c.push_back({kAddFiles, ControlKind::Button, "Add File(s)...", {kRightColumn, 17, kButtonWidth, kButtonHeight}});
    c.push_back({kAddFolder, ControlKind::Button, "Add Folder...", {kRightColumn, 35, kButtonWidth, kButtonHeight}});
    c.push_back({kRemove, ControlKind::Button, "Remove", {kRightColumn, 53, kButtonWidth, kButtonHeight}, ui::kDisabled});

    // Options
    c.push_back({kIncludeSubfolders, ControlKind::CheckBox, "Include Sub-folders", {kMargin, 85, 90, 10}});
    c.push_back({kDeleteOriginals, ControlKind::CheckBox, "Delete Original File(s) After Encrypting",
                 {102, 85, 160, 10}});
    c.push_back({kSelectOutput, ControlKind::CheckBox, "Select Output Location", {270, 85, 100, 10}});
    c.push_back({kOutputLabel, ControlKind::Static, "&Output Folder:", {kMargin, 103, 56, 8}, ui::kDisabled});
    // The width is 355 - 66 - 7 = 282, so the field ends at 348 like the input list. It is
    // read-only, so the user cannot type a folder into it.
    c.push_back({kOutputFolder, ControlKind::Edit, "", {kFieldX, 101, kRightColumn - kFieldX - kMargin, 12},
                 ui::kReadOnly | ui::kDisabled});
    c.push_back({kBrowse, ControlKind::Button, "Browse...", {kRightColumn, 100, kButtonWidth, kButtonHeight},
                 ui::kDisabled});
    c.push_back({kDaysLabel, ControlKind::Static, "&Days Valid For:", {kMargin, 122, 56, 8}});
    c.push_back({kDays, ControlKind::DropDownList, "", {kFieldX, 120, 70, 120}, ui::kVScroll});
    c.push_back({kUsePassword, ControlKind::CheckBox, "Use password For Encryption", {150, 121, 120, 10}});
    c.push_back({kPasswordLabel, ControlKind::Static, "Password:", {kMargin, 141, 56, 8}, ui::kDisabled});
    // Both password fields are masked and start disabled, together with their labels and the
    // password-only box.
    c.push_back({kPassword, ControlKind::Edit, "", {kFieldX, 139, 76, 12}, ui::kMasked | ui::kDisabled});
    c.push_back({kConfirmLabel, ControlKind::Static, "Confirm Password:", {150, 141, 64, 8}, ui::kDisabled});
    c.push_back({kConfirm, ControlKind::Edit, "", {216, 139, 76, 12}, ui::kMasked | ui::kDisabled});
    c.push_back({kPasswordOnly, ControlKind::CheckBox, "Use Only Password For Encryption", {300, 140, 133, 10},
                 ui::kDisabled});

    // Contacts and recipients
    constexpr int kListsTop = 170;
    constexpr int kListsHeight = 96;
    // 7 + 190 + 30 + 10 = 237: after the contacts list come a 5-unit gap, the 30-wide move buttons
    // and another 5-unit gap. The recipients list is then 440 - 7 - 237 = 196 wide.
    constexpr int kRecipientsX = kMargin + kReportWidth + kMoveWidth + 2 * 5;
    // Both report lists share this one style: sorted, multi-select, full-row selection, grid lines
    // and headers that can be moved.
    constexpr std::uint32_t kReport = ui::kMultiSelect | ui::kSorted | ui::kFullRowSelect | ui::kGridLines |
                                      ui::kMovableHeaders | ui::kHScroll | ui::kVScroll;
    c.push_back({kContactsLabel, ControlKind::Static, "Contacts", {kMargin, 160, 60, 8}});
    c.push_back({kContacts, ControlKind::ReportList, "", {kMargin, kListsTop, kReportWidth, kListsHeight}, kReport});
    // The move buttons sit at x 7 + 190 + 5 = 202, at y 198 and 220, in the gap between the two
    // lists.
    c.push_back({kToRecipients, ControlKind::Button, "-->",
                 {kMargin + kReportWidth + 5, kListsTop + 28, kMoveWidth, kButtonHeight}});
    c.push_back({kToContacts, ControlKind::Button, "<--",
                 {kMargin + kReportWidth + 5, kListsTop + 50, kMoveWidth, kButtonHeight}});
    c.push_back({kRecipientsLabel, ControlKind::Static, "Recipients", {kRecipientsX, 160, 60, 8}});
    c.push_back({kRecipients, ControlKind::ReportList, "",
                 {kRecipientsX, kListsTop, kWidth - kMargin - kRecipientsX, kListsHeight}, kReport});

    // Progress, shown only during a run
    constexpr int kProgressTop = kListsTop + kListsHeight + 6;
    // The frame starts 170 + 96 + 6 = 272 down and is 426 wide and 30 high. The bar and the status
    // line sit 5 units inside it.
    c.push_back({kProgressFrame, ControlKind::Frame, "", {kMargin, kProgressTop, kWidth - 2 * kMargin, 30},
                 ui::kHidden});
    // The bar is at y 277 and is 416 wide, the same as kStatusWidth.
    c.push_back({kProgress, ControlKind::ProgressBar, "", {kMargin + 5, kProgressTop + 5, kWidth - 2 * kMargin - 10, 9},
                 ui::kHidden});
    // The status line is at y 289, under the bar and still inside the frame, which ends at 302.
    c.push_back({kStatus, ControlKind::Static, "", {kMargin + 5, kProgressTop + 17, kStatusWidth, 8},
                 ui::kHidden});

    // Buttons
    constexpr int kButtonsTop = kProgressTop + 36;
    // The button row is at 272 + 36 = 308, 6 units below the frame. Address Book stays at the left
    // margin.
    c.push_back({kAddressBook, ControlKind::Button, "&Address Book", {kMargin, kButtonsTop, 70, kButtonHeight}});
    // Three 72-wide buttons are aligned to the right with 4-unit gaps: Encrypt at 209, Encrypt And
    // Send at 285 and Exit at 361, each ending 4 units before the next.
    c.push_back({kEncrypt, ControlKind::Button, "&Encrypt", {kWidth - kMargin - 3 * 72 - 8, kButtonsTop, 72, kButtonHeight}});
    c.push_back({kEncryptAndSend, ControlKind::Button, "Encrypt And &Send",
                 {kWidth - kMargin - 2 * 72 - 4, kButtonsTop, 72, kButtonHeight}});
    c.push_back({kExit, ControlKind::Button, "E&xit", {kWidth - kMargin - 72, kButtonsTop, 72, kButtonHeight}});
    // 308 + 14 + 7 = 329, one margin below the button row.
    t.height = kButtonsTop + kButtonHeight + kMargin;
    return t;
}

// Passes the ids of the three progress controls and the status width as a character count, 416 / 4
// = 104. It uses only constants, so each call gives the same result.
ProgressControls CEncryptJobDialog::progressControls() {
    return {kProgress, kProgressFrame, kStatus, kStatusWidth / kUnitsPerCharacter};
}

}  // namespace selvane::job
