/*
 * Builds the control gallery. dialogTemplate lays out every control in dialog units, onInit fills
 * the lists and sets limits, tab stops and the progress range, and onCommand reacts to control
 * events by updating the status line or by opening message boxes, the nested DetailsDialog and the
 * file or folder choosers through current(). The People report list keeps a Person as each row's
 * data, and descending_ flips on each header click so the next sort reverses. DetailsDialog copies
 * its edit text into remark only when OK ends it.
 */
#include "gallery/gallery_dialog.h"

#include <algorithm>
#include <cctype>

namespace selvane::ui::gallery {
namespace {

// Row data for the People list; the header sort reads it back with any_cast.
struct Person {
    std::string first, last, email;
};

// Lowercases byte by byte through unsigned char, so the sort ignores ASCII case: "ada" comes
// before "Chen", which a plain compare would reverse.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Id of the remark edit in DetailsDialog, used both in its template and when its text is read.
constexpr int kRemark = 2001;

}  // namespace

DialogTemplate GalleryDialog::dialogTemplate() const {
    DialogTemplate t;
    t.caption = "Selvane - Control Gallery";
    t.width = 340;
    t.height = 262;
    // Appends one control to t; style defaults to none and colour to 0.
    auto add = [&t](int id, ControlKind kind, std::string text, Rect rect, std::uint32_t style = kNone,
                    std::uint32_t color = 0) { t.controls.push_back({id, kind, std::move(text), rect, style, color}); };
    // Text fields, labels on the left.
    add(0, ControlKind::Static, "&Name:", {7, 9, 40, 8});
    add(kName, ControlKind::Edit, "", {52, 7, 100, 12});
    add(0, ControlKind::Static, "&Password:", {7, 25, 40, 8});
    // onInit later caps this field at 16 characters and the name field at 40.
    add(kPassword, ControlKind::Edit, "", {52, 23, 100, 12}, kMasked);
    add(0, ControlKind::Static, "N&otes:", {7, 41, 40, 8});
    add(kNotes, ControlKind::Edit, "", {52, 39, 100, 30}, kMultiline | kWantReturn | kVScroll);
    add(0, ControlKind::Static, "Read-only:", {7, 75, 40, 8});
    add(kFolderField, ControlKind::Edit, "/home/user/Documents", {52, 73, 100, 12}, kReadOnly);
    // Choices on the right.
    add(0, ControlKind::GroupBox, "Delivery", {162, 3, 80, 50});
    // kGroupStart is set on the first radio only, and Mail starts checked.
    add(kMail, ControlKind::Radio, "&Mail", {170, 15, 60, 10}, kGroupStart | kChecked);
    add(kCourier, ControlKind::Radio, "&Courier", {170, 27, 60, 10});
    add(kPickUp, ControlKind::Radio, "Pic&k up", {170, 39, 60, 10});
    add(kSave, ControlKind::CheckBox, "&Save this information", {250, 9, 85, 10}, kChecked);
    add(0, ControlKind::Static, "&Location:", {162, 59, 40, 8});
    add(kLocation, ControlKind::DropDownList, "", {205, 57, 70, 60});
    add(kAddFiles, ControlKind::Button, "Add &File(s)...", {250, 33, 70, 14});
    add(kFolder, ControlKind::Button, "Add F&older...", {250, 73, 70, 14});
    // Lists.
    add(0, ControlKind::Static, "&Inputs:", {7, 91, 60, 8});
    add(kInputs, ControlKind::ListBox, "", {7, 101, 100, 62}, kMultiSelect | kSorted | kHScroll | kVScroll);
    add(0, ControlKind::Static, "Pe&ople:", {115, 91, 60, 8});
    // Header clicks reach onCommand as kPeople with HeaderClicked and the column number in param.
    add(kPeople, ControlKind::ReportList, "", {115, 101, 210, 62},
        kMultiSelect | kSorted | kFullRowSelect | kGridLines | kMovableHeaders);
    add(0, ControlKind::Static, "Unresolved addresses:", {7, 169, 100, 8});
    add(kChecklist, ControlKind::CheckListBox, "", {7, 179, 210, 44}, kVScroll);
    add(kStatus, ControlKind::Static, "Please complete your contact information.", {225, 169, 100, 30}, kNone,
        0x800000);
    // Progress display in a frame.
    add(kFrame, ControlKind::Frame, "", {7, 227, 210, 28});
    add(kProgress, ControlKind::ProgressBar, "", {12, 231, 150, 9});
    add(kStep, ControlKind::Button, "S&tep", {167, 229, 45, 13});
    add(0, ControlKind::Static, "Progress advances by one step per click.", {12, 243, 200, 8});
    // Buttons.
    add(kMessage, ControlKind::Button, "&Message...", {225, 205, 48, 14});
    add(kDetails, ControlKind::Button, "&Details...", {277, 205, 48, 14});
    add(kIdOk, ControlKind::Button, "OK", {225, 241, 48, 14}, kDefault);
    add(kIdCancel, ControlKind::Button, "Cancel", {277, 241, 48, 14});
    t.systemMenuItems = {{kAbout, "&About Gallery"}};
    return t;
}

void GalleryDialog::onInit() {
    Window& w = window();
    // Items are added before index 0 is selected, so Home starts chosen.
    for (const char* place : {"Home", "Office", "Laptop", "Other"}) w.addItem(kLocation, place);
    w.setCurrentIndex(kLocation, 0);
    w.setLimit(kName, 40);
    w.setLimit(kPassword, 16);
    for (const char* path : {"/home/user/report.pdf", "/home/user/Budget.doc", "/home/user/photos/"})
        w.addItem(kInputs, path);
    w.setColumns(kPeople, {{"First Name", 70}, {"Last Name", 70}, {"Email", 150}});
    for (const Person& p : {Person{"Maria", "Lopez", "maria@example.org"}, Person{"ada", "Byron", "ada@example.org"},
                            Person{"Chen", "Wei", "chen@example.org"}})
        w.insertRow(kPeople, 0, {p.first, p.last, p.email}, p);
    int width = 210 * 4 / 6;  // list width in dialog units over a typical average width
    // With width 210 * 4 / 6 = 140 and unit 140 / 7 = 20, the tab stops come out as 40 and 100.
    int unit = width / 7;
    w.setTabStops(kChecklist, {2 * unit, 5 * unit});
    w.addItem(kChecklist, "bob@example.org\tBob\tUnknown");
    w.addItem(kChecklist, "eve@example.org\tEve\tUnknown");
    w.setRange(kProgress, 0, 5);
    w.setStep(kProgress, 1);
    w.setFocus(kName);
}

void GalleryDialog::status(const std::string& text) { window().setText(kStatus, text); }

void GalleryDialog::onCommand(int id, Event event, int param) {
    Window& w = window();
    switch (id) {
        case kIdOk: w.endDialog(kIdOk); break;
        case kIdCancel: w.endDialog(kIdCancel); break;
        case kName:
            // Only text changes update the greeting; typing "Ann" shows "Hello, Ann.".
            if (event == Event::TextChanged) status("Hello, " + w.text(kName) + ".");
            break;
        case kMessage: {
            int answer = current().messageBox("Send the information now?", "Selvane", Buttons::YesNoCancel,
                                              Icon::Question, &w);
            // Yes gives "Sending.", No gives "Not sending.", and any other answer is reported as
            // cancelled.
            status(answer == kAnswerYes ? "Sending." : answer == kAnswerNo ? "Not sending." : "Cancelled.");
            break;
        }
        case kDetails: {
            DetailsDialog details;
            // The gallery is hidden while the nested dialog runs modally and is shown again after
            // it returns, whatever its result.
            w.setWindowVisible(false);
            int result = current().runModal(details, &w);
            w.setWindowVisible(true);
            // remark is read only when Details ended with OK, the one path that assigns it.
            if (result == kIdOk) status("Remark: " + details.remark);
            break;
        }
        case kAddFiles: {
            OpenFileRequest request;
            request.title = "Add Files";
            request.filter = "Adobe Acrobat (*.pdf)|*.pdf|All Files (*.*)|*.*||";
            // This is only the starting filter; the headless back end overwrites it when its step
            // gives a positive index.
            request.filterIndex = 2;
            request.allowMultiple = true;
            request.owner = &w;
            if (auto paths = current().openFiles(request))
                for (const auto& path : *paths) w.addItem(kInputs, path);
            break;
        }
        case kFolder: {
            // A trailing slash is added to the chosen folder; the headless browser strips its own
            // trailing slashes first, so a step of "/data/" is listed as "/data/".
            if (auto folder = current().browseFolder({"Pick a Folder", &w})) w.addItem(kInputs, *folder + "/");
            break;
        }
        case kStep: w.stepIt(kProgress); break;
        case kPeople:
            if (event == Event::HeaderClicked) {
                // The flag flips before sorting, so the first header click sorts descending and
                // the next one ascending.
                descending_ = !descending_;
                int column = param;
                // The comparator captures the column by value and reads descending_ only when it
                // runs; column 0 compares first names, 1 last names, and any other value emails.
                w.sortRows(kPeople, [this, column](const std::any& a, const std::any& b) {
                    const auto& x = std::any_cast<const Person&>(a);
                    const auto& y = std::any_cast<const Person&>(b);
                    auto field = [column](const Person& p) { return lower(column == 0 ? p.first : column == 1 ? p.last : p.email); };
                    int order = field(x).compare(field(y));
                    // Negating the three-way result reverses the order.
                    return descending_ ? -order : order;
                });
            }
            break;
        case kChecklist:
            if (event == Event::CheckChanged)
                status(w.itemText(kChecklist, param).substr(0, w.itemText(kChecklist, param).find('\t')) +
                       (w.isItemChecked(kChecklist, param) ? " checked." : " unchecked."));
            break;
        default: break;
    }
}

bool GalleryDialog::onClose(CloseReason reason) {
    // Escape keeps the gallery open; the close box closes it.
    return reason == CloseReason::CloseBox;
}

void GalleryDialog::onHelp() {
    current().messageBox("Each control kind of the dialog layer, once.", "Gallery Help", Buttons::Ok,
                         Icon::Information, &window());
}

void GalleryDialog::onSystemMenu(int itemId) {
    if (itemId == kAbout)
        current().messageBox("Selvane control gallery", "About Gallery", Buttons::Ok, Icon::None, &window());
}

DialogTemplate DetailsDialog::dialogTemplate() const {
    DialogTemplate t;
    t.caption = "Selvane - Details";
    t.width = 200;
    t.height = 62;
    t.controls = {
        {0, ControlKind::Static, "&Remark:", {7, 9, 40, 8}},
        {kRemark, ControlKind::Edit, "", {50, 7, 143, 12}},
        {kIdOk, ControlKind::Button, "OK", {91, 41, 50, 14}, kDefault},
        {kIdCancel, ControlKind::Button, "Cancel", {143, 41, 50, 14}},
    };
    return t;
}

void DetailsDialog::onInit() { window().setFocus(kRemark); }

// Ids other than OK and Cancel are ignored, so typing in the remark edit does nothing here.
void DetailsDialog::onCommand(int id, Event, int) {
    if (id == kIdOk) {
        // The text is captured before endDialog, so the caller can read remark after runModal
        // returns.
        remark = window().text(kRemark);
        window().endDialog(kIdOk);
    } else if (id == kIdCancel) {
        window().endDialog(kIdCancel);
    }
}

}  // namespace selvane::ui::gallery
