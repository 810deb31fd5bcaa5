// The user-interface layer: dialogs as templates plus a class with handlers,
// a control-state API, message boxes and the common dialogs. Dialog logic is
// plain C++ over these types; the headless and Qt back ends implement them.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::ui {

// ---------------------------------------------------------------- templates

enum class ControlKind {
    Static,        // label or text; may be coloured
    Edit,          // text field (styles: masked, multiline, read-only, want-return)
    Button,        // push button (style kDefault marks the default button)
    CheckBox,
    Radio,         // style kGroupStart begins a new radio group
    GroupBox,
    DropDownList,  // choice list without typing
    ListBox,       // list of texts (styles: multi-select, sorted, horizontal scroll)
    ReportList,    // rows with columns, each row carrying its own data
    CheckListBox,  // list of texts with a check box each, text expanded at tab stops
    ProgressBar,
    Frame,         // a plain frame around other controls
};

enum Style : std::uint32_t {
    kNone = 0,
    kDefault = 1u << 0,         // Button: the default button (Return presses it)
    kMasked = 1u << 1,          // Edit: characters hidden
    kMultiline = 1u << 2,       // Edit
    kReadOnly = 1u << 3,        // Edit
    kWantReturn = 1u << 4,      // Edit: Return inserts a line break
    kVScroll = 1u << 5,
    kHScroll = 1u << 6,
    kMultiSelect = 1u << 7,     // ListBox / ReportList: several rows selectable
    kSorted = 1u << 8,          // ListBox / DropDownList / ReportList: kept in text order
                                // (case-insensitive; ReportList by its first column)
    kGroupStart = 1u << 9,      // Radio: first of a group
    kFullRowSelect = 1u << 10,  // ReportList
    kGridLines = 1u << 11,      // ReportList
    kMovableHeaders = 1u << 12, // ReportList
    kDisabled = 1u << 13,       // initially disabled
    kHidden = 1u << 14,         // initially hidden
    kChecked = 1u << 15,        // CheckBox / Radio initially checked
};

// Positions and sizes in dialog units (a quarter of the average character
// width horizontally, an eighth of the character height vertically).
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ControlSpec {
    int id = 0;                // unique within the dialog; 0 for plain labels
    ControlKind kind = ControlKind::Static;
    std::string text;          // label, button text, initial edit text ("&" marks the access key)
    Rect rect;
    std::uint32_t style = kNone;
    std::uint32_t color = 0;   // Static: 0xRRGGBB text colour, 0 = default
};

struct DialogTemplate {
    std::string caption;
    int width = 0, height = 0;  // dialog units
    std::vector<ControlSpec> controls;
    // Items appended (after a separator) to the window's system menu: id and text.
    std::vector<std::pair<int, std::string>> systemMenuItems;
};

// Standard command ids, as the close box, Escape and the usual buttons send them.
enum CommandId : int { kIdOk = 1, kIdCancel = 2 };

// ---------------------------------------------------------------- message boxes

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Error, Warning, Information, Question, Stop };
// The answer, with the classic values: OK 1, Cancel 2, Yes 6, No 7.
enum Answer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// ---------------------------------------------------------------- events

enum class Event {
    Clicked,           // button pressed, check box or radio toggled by the user
    SelectionChanged,  // list, report list or drop-down selection changed
    DoubleClicked,     // list or report list row double-clicked (param: row)
    TextChanged,       // edit text changed by the user
    HeaderClicked,     // report list column header (param: column)
    CheckChanged,      // check list box item toggled (param: item)
};

// Why the window is asked to close.
enum class CloseReason { CloseBox, Escape };

class Window;

struct Column {
    std::string title;
    int width = 0;  // pixels
};

// A dialog's logic. The back end builds the controls from dialogTemplate(),
// then calls onInit; user actions arrive as onCommand; the close box and Escape
// arrive as onClose. A handler ends the dialog with window().endDialog(result).
class Dialog {
public:
    virtual ~Dialog() = default;

    virtual DialogTemplate dialogTemplate() const = 0;

    virtual void onInit() {}
    virtual void onCommand(int /*controlId*/, Event /*event*/, int /*param*/) {}
    // Returns true to close with kIdCancel (the default), false to stay open.
    virtual bool onClose(CloseReason /*reason*/) { return true; }
    virtual void onHelp() {}                      // F1
    virtual void onSystemMenu(int /*itemId*/) {}
    virtual void onDestroy() {}

    // Valid from onInit until the dialog has ended.
    Window& window() const { return *window_; }
    bool hasWindow() const { return window_ != nullptr; }

private:
    friend class Window;
    Window* window_ = nullptr;
};

// The control-state API of one open dialog. Indices are 0-based; -1 is "none".
class Window {
public:
    virtual ~Window() = default;

    // Dialog
    virtual std::string caption() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
    virtual void endDialog(int result) = 0;
    virtual void setWindowVisible(bool visible) = 0;  // hide while another dialog runs
    virtual bool isWindowVisible() const { return true; }

    // Any control
    virtual std::string text(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;
    virtual bool isEnabled(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool isVisible(int id) const = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual void setFocus(int id) = 0;
    virtual int focus() const = 0;  // id of the focused control, 0 when none

    // Edit
    virtual void setLimit(int id, int characters) = 0;  // 0 = no limit; counts characters

    // CheckBox, Radio
    virtual bool isChecked(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;

    // ListBox, DropDownList, CheckListBox: items are texts
    virtual int itemCount(int id) const = 0;
    virtual int addItem(int id, std::string_view text) = 0;  // returns its index (sorted lists place it)
    virtual void insertItem(int id, int index, std::string_view text) = 0;
    virtual void removeItem(int id, int index) = 0;
    virtual void clearItems(int id) = 0;
    virtual std::string itemText(int id, int index) const = 0;
    virtual int findItem(int id, std::string_view text) const = 0;  // exact text, -1 when absent
    virtual int currentIndex(int id) const = 0;                      // single-selection lists
    virtual void setCurrentIndex(int id, int index) = 0;
    virtual std::vector<int> selectedIndices(int id) const = 0;      // multi-select lists, ascending
    virtual void setItemSelected(int id, int index, bool selected) = 0;
    virtual void setHorizontalExtent(int id, int pixels) = 0;
    virtual int horizontalExtent(int id) const = 0;
    virtual bool isItemChecked(int id, int index) const = 0;         // CheckListBox
    virtual void setItemChecked(int id, int index, bool checked) = 0;
    // Tab stops in dialog units; refused (false) unless strictly increasing.
    virtual bool setTabStops(int id, const std::vector<int>& dialogUnits) = 0;

    // ReportList: rows of cells, each row with its own data
    virtual void setColumns(int id, const std::vector<Column>& columns) = 0;
    virtual int rowCount(int id) const = 0;
    // Inserts at index (or, for kSorted lists, at its place by the first column); returns the index.
    virtual int insertRow(int id, int index, const std::vector<std::string>& cells, std::any data) = 0;
    virtual void removeRow(int id, int row) = 0;
    virtual void clearRows(int id) = 0;
    virtual std::string cellText(int id, int row, int column) const = 0;
    virtual const std::any& rowData(int id, int row) const = 0;
    virtual std::vector<int> selectedRows(int id) const = 0;  // ascending
    virtual void setRowSelected(int id, int row, bool selected) = 0;
    // Reorders the rows by the dialog's comparison (negative: a before b).
    virtual void sortRows(int id, const std::function<int(const std::any& a, const std::any& b)>& compare) = 0;

    // ProgressBar
    virtual void setRange(int id, int low, int high) = 0;
    virtual void setPosition(int id, int position) = 0;
    virtual int position(int id) const = 0;
    virtual void setStep(int id, int step) = 0;
    virtual void stepIt(int id) = 0;

    // Static
    virtual void setTextColor(int id, std::uint32_t rgb) = 0;

protected:
    static void attach(Dialog& dialog, Window* window) { dialog.window_ = window; }
};

// ---------------------------------------------------------------- services

// One "desc|pattern;pattern|" pair of an open-file filter.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
    bool operator==(const FileFilter&) const = default;
};
// Parses a filter string as written ("desc|pattern;pattern|...||").
std::vector<FileFilter> parseFilterString(std::string_view filter);

struct OpenFileRequest {
    std::string title;
    std::string filter;          // the filter string as written
    int filterIndex = 1;         // 1-based, as the classic dialog counts; updated on return
    std::string defaultExtension;
    std::string initialFolder;
    bool allowMultiple = false;
    Window* owner = nullptr;
};

struct FolderRequest {
    std::string title;
    Window* owner = nullptr;
};

class Ui {
public:
    virtual ~Ui() = default;

    // Runs a dialog modally; returns the value given to endDialog (kIdCancel on close).
    virtual int runModal(Dialog& dialog, Window* owner = nullptr) = 0;
    virtual int messageBox(std::string_view text, std::string_view caption, Buttons buttons,
                           Icon icon, Window* owner = nullptr) = 0;
    // Chosen full paths; nullopt when cancelled. request.filterIndex is updated.
    virtual std::optional<std::vector<std::string>> openFiles(OpenFileRequest& request) = 0;
    // The chosen folder's full path, without a trailing "/"; nullopt when cancelled.
    virtual std::optional<std::string> browseFolder(const FolderRequest& request) = 0;
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;
    // Lets waiting window messages through (repaints during long work).
    virtual void pumpMessages() = 0;
};

// The process's back end. Every program, library and test in one process shares it.
Ui& current();
void setCurrent(std::shared_ptr<Ui> ui);

// Picks the back end from the environment: SELVANE_UI=headless (with
// SELVANE_UI_SCRIPT and SELVANE_UI_LOG) runs scripted, otherwise Qt.
// Returns false with a message on standard error when no back end can start
// (such as Qt without a display).
bool installFromEnvironment(int& argc, char** argv);

// Shows a wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { current().beginWaitCursor(); }
    ~WaitCursor() { current().endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace selvane::ui
