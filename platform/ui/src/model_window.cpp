/*
 * Keeps a dialog's controls as plain state built from its template, so a dialog can run without
 * any real window. Program-side setters change that state and report each change through notify to
 * changed. The user* methods play the user's actions: they check that the control can take the
 * action, update its state, and then send the matching event to the dialog's onCommand. start
 * attaches this window to the dialog, picks the first focusable control and runs onInit; detach
 * undoes the attachment after onDestroy. Unknown ids and impossible actions throw UnexpectedUi.
 */
#include "src/model_window.h"

#include <algorithm>

#include "selvane/ui/headless.h"
#include "src/text_rules.h"

namespace selvane::ui {
namespace {

bool isListKind(ControlKind kind) {
    return kind == ControlKind::ListBox || kind == ControlKind::DropDownList ||
           kind == ControlKind::CheckListBox;
}

// Compares a signed index with an unsigned size; a negative index fails before the cast, so -1
// never becomes a huge value.
bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Decides which control start gives first focus. Display-only kinds never take it; every other
// kind takes it only when enabled, visible and with a nonzero id.
bool takesFocus(const ControlState& control) {
    switch (control.spec.kind) {
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::Frame:
        case ControlKind::ProgressBar: return false;
        default: return control.enabled && control.visible && control.spec.id != 0;
    }
}

}  // namespace

ModelWindow::ModelWindow(Dialog& dialog, const DialogTemplate& dialogTemplate)
    : dialog_(dialog), template_(dialogTemplate), caption_(dialogTemplate.caption) {
    // Holds the template index of the radio that opened the current group, or -1 before the first
    // radio.
    int groupStart = -1;
    ControlKind previousKind = ControlKind::Static;
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        const ControlSpec& spec = template_.controls[i];
        ControlState state;
        state.spec = spec;
        state.enabled = (spec.style & kDisabled) == 0;
        state.visible = (spec.style & kHidden) == 0;
        state.checked = (spec.style & kChecked) != 0;
        state.color = spec.color;
        // List and report controls hold their entries in items or rows, so the template text is
        // not copied into them.
        if (!isListKind(spec.kind) && spec.kind != ControlKind::ReportList) state.text = spec.text;
        // A radio group runs from a kGroupStart radio (or the first radio after
        // another kind of control) to the next such start.
        if (spec.kind == ControlKind::Radio) {
            // For Radio, Radio, Edit, Radio, the first two get group 0 and the last gets group 3.
            // A kGroupStart style on the second radio would move it to group 1.
            if ((spec.style & kGroupStart) || previousKind != ControlKind::Radio || groupStart < 0)
                groupStart = static_cast<int>(i);
            state.radioGroup = groupStart;
        }
        previousKind = spec.kind;
        // Controls with id 0 stay in controls_ but get no index_ entry, so they can never be
        // looked up or acted on.
        if (spec.id != 0) index_[spec.id] = controls_.size();
        controls_.push_back(std::move(state));
    }
}

ModelWindow::~ModelWindow() = default;

std::vector<int> ModelWindow::controlIds() const {
    std::vector<int> ids;
    for (const auto& control : controls_)
        if (control.spec.id != 0) ids.push_back(control.spec.id);
    return ids;
}

std::string ModelWindow::describe(int id) const {
    return "control " + std::to_string(id) + " of dialog \"" + caption_ + "\"";
}

const ControlState& ModelWindow::lookup(int id) const {
    auto found = index_.find(id);
    // An unknown id throws instead of returning a placeholder, so a wrong id is reported rather
    // than ignored.
    if (found == index_.end()) throw UnexpectedUi("no " + describe(id));
    return controls_[found->second];
}

ControlState& ModelWindow::lookup(int id) {
    // Reuses the const search. Casting away const is allowed here because the object reached
    // through a non-const this is not const.
    return const_cast<ControlState&>(static_cast<const ModelWindow&>(*this).lookup(id));
}

ControlState& ModelWindow::control(int id) { return lookup(id); }
const ControlState& ModelWindow::control(int id) const { return lookup(id); }

void ModelWindow::notify(int id, Change what, int index) {
    // A change to the control held in silentId_ is not reported, because its view already made it.
    // Dialog-wide changes use id 0 and are always reported.
    if (id != 0 && id == silentId_) return;
    changed(id, what, index);
}

// ---------------------------------------------------------------- dialog

void ModelWindow::setCaption(std::string_view caption) {
    caption_ = caption;
    notify(0, Change::Caption);
}

void ModelWindow::endDialog(int result) {
    // Only the first call counts; later calls keep the first result and do not call dialogEnded
    // again.
    if (ended_) return;
    ended_ = true;
    result_ = result;
    dialogEnded(result);
}

void ModelWindow::setWindowVisible(bool visible) {
    windowVisible_ = visible;
    notify(0, Change::WindowVisible);
}

void ModelWindow::start() {
    // Attaching first means the dialog already has this window when onInit runs.
    attach(dialog_, this);
    // First focus goes to the earliest control in template order that takesFocus accepts. If none
    // qualifies, focus_ is left unchanged.
    for (const auto& control : controls_)
        if (takesFocus(control)) {
            focus_ = control.spec.id;
            break;
        }
    dialog_.onInit();
}

void ModelWindow::detach() {
    // Only the window currently attached is torn down; if the dialog has no window, or a different
    // one, neither onDestroy nor the detach happens.
    if (dialog_.hasWindow() && &dialog_.window() == this) {
        dialog_.onDestroy();
        attach(dialog_, nullptr);
    }
}

// ---------------------------------------------------------------- any control

std::string ModelWindow::text(int id) const {
    const ControlState& control = lookup(id);
    // For list kinds, the text is the current entry's text, or empty when nothing is chosen.
    if (isListKind(control.spec.kind)) {
        int current = currentIndex(id);
        return current >= 0 ? control.items[static_cast<std::size_t>(current)].text : std::string();
    }
    return control.text;
}

void ModelWindow::setText(int id, std::string_view text) {
    ControlState& control = lookup(id);
    if (isListKind(control.spec.kind)) {
        // As a list does: the text selects the matching entry.
        setCurrentIndex(id, findItem(id, text));
        return;
    }
    control.text = text;
    notify(id, Change::Text);
}

bool ModelWindow::isEnabled(int id) const { return lookup(id).enabled; }

void ModelWindow::setEnabled(int id, bool enabled) {
    lookup(id).enabled = enabled;
    // Disabling or hiding the focused control leaves focus at 0; focus is not moved to another
    // control.
    if (!enabled && focus_ == id) focus_ = 0;
    notify(id, Change::Enabled);
}

bool ModelWindow::isVisible(int id) const { return lookup(id).visible; }

void ModelWindow::setVisible(int id, bool visible) {
    lookup(id).visible = visible;
    if (!visible && focus_ == id) focus_ = 0;
    notify(id, Change::Visible);
}

void ModelWindow::setFocus(int id) {
    // The lookup only checks that the id exists, so focus can go to a disabled or hidden control.
    lookup(id);
    focus_ = id;
    notify(id, Change::Focus);
}

void ModelWindow::setLimit(int id, int characters) {
    // A negative limit is stored as 0.
    lookup(id).limit = std::max(0, characters);
    notify(id, Change::Limit);
}

// ---------------------------------------------------------------- check box, radio

bool ModelWindow::isChecked(int id) const { return lookup(id).checked; }

// Clears every other checked control that shares the radio's radioGroup value, and reports each
// one that has an id.
void ModelWindow::uncheckRadioSiblings(const ControlState& radio) {
    for (auto& other : controls_) {
        if (&other == &radio || other.radioGroup != radio.radioGroup || !other.checked) continue;
        other.checked = false;
        if (other.spec.id != 0) notify(other.spec.id, Change::Checked);
    }
}

void ModelWindow::setChecked(int id, bool checked) {
    ControlState& control = lookup(id);
    control.checked = checked;
    // Siblings are unchecked and reported before the radio's own change. Unchecking a radio leaves
    // the rest of its group as it is.
    if (checked && control.spec.kind == ControlKind::Radio) uncheckRadioSiblings(control);
    notify(id, Change::Checked);
}

// ---------------------------------------------------------------- text lists

int ModelWindow::itemCount(int id) const { return static_cast<int>(lookup(id).items.size()); }

int ModelWindow::addItem(int id, std::string_view text) {
    ControlState& control = lookup(id);
    int index = static_cast<int>(control.items.size());
    // In a sorted list, the new entry goes where sortedInsertPosition places it by item text, and
    // that position is returned.
    if (control.sorted())
        index = rules::sortedInsertPosition(control.items, text,
                                            [](const ListItem& item) -> std::string_view { return item.text; });
    insertItem(id, index, text);
    return index;
}

void ModelWindow::insertItem(int id, int index, std::string_view text) {
    ControlState& control = lookup(id);
    // An index outside 0..size appends; for example, -1 on a three-item list inserts at 3.
    if (!inRange(index, control.items.size() + 1)) index = static_cast<int>(control.items.size());
    control.items.insert(control.items.begin() + index, ListItem{std::string(text)});
    // The current entry moves with the insertion: with current 2, inserting at 1 makes it 3, while
    // inserting at 3 leaves it at 2.
    if (control.current >= index) ++control.current;
    notify(id, Change::ItemInserted, index);
}

void ModelWindow::removeItem(int id, int index) {
    ControlState& control = lookup(id);
    if (!inRange(index, control.items.size())) return;
    control.items.erase(control.items.begin() + index);
    // Removing the current entry clears the choice; removing an entry above it shifts it up by
    // one. An out-of-range index changes nothing and sends no notice.
    if (control.current == index) control.current = -1;
    else if (control.current > index) --control.current;
    notify(id, Change::ItemRemoved, index);
}

void ModelWindow::clearItems(int id) {
    ControlState& control = lookup(id);
    control.items.clear();
    control.current = -1;
    notify(id, Change::ItemsCleared);
}

std::string ModelWindow::itemText(int id, int index) const {
    const ControlState& control = lookup(id);
    return inRange(index, control.items.size()) ? control.items[static_cast<std::size_t>(index)].text
                                                : std::string();
}

int ModelWindow::findItem(int id, std::string_view text) const {
    const ControlState& control = lookup(id);
    for (std::size_t i = 0; i < control.items.size(); ++i)
        if (control.items[i].text == text) return static_cast<int>(i);
    return -1;
}

int ModelWindow::currentIndex(int id) const {
    const ControlState& control = lookup(id);
    // When multiSelect() holds, per-item selected flags are used instead of current, so the answer
    // is the first selected item.
    if (!control.multiSelect()) return control.current;
    for (std::size_t i = 0; i < control.items.size(); ++i)
        if (control.items[i].selected) return static_cast<int>(i);
    return -1;
}

void ModelWindow::setCurrentIndex(int id, int index) {
    ControlState& control = lookup(id);
    // Any index out of range, including -1, clears the selection. In a multi-select list at most
    // this one item stays selected.
    if (!inRange(index, control.items.size())) index = -1;
    if (control.multiSelect()) {
        for (std::size_t i = 0; i < control.items.size(); ++i)
            control.items[i].selected = static_cast<int>(i) == index;
    } else {
        control.current = index;
    }
    notify(id, Change::Selection);
}

std::vector<int> ModelWindow::selectedIndices(int id) const {
    const ControlState& control = lookup(id);
    std::vector<int> selected;
    if (!control.multiSelect()) {
        if (control.current >= 0) selected.push_back(control.current);
        return selected;
    }
    for (std::size_t i = 0; i < control.items.size(); ++i)
        if (control.items[i].selected) selected.push_back(static_cast<int>(i));
    return selected;
}

void ModelWindow::setItemSelected(int id, int index, bool selected) {
    ControlState& control = lookup(id);
    if (!inRange(index, control.items.size())) return;
    // In a single-select list only current changes. Selecting sets it; deselecting clears it only
    // if that item was current.
    if (control.multiSelect()) control.items[static_cast<std::size_t>(index)].selected = selected;
    else if (selected) control.current = index;
    else if (control.current == index) control.current = -1;
    notify(id, Change::Selection);
}

void ModelWindow::setHorizontalExtent(int id, int pixels) {
    lookup(id).extent = std::max(0, pixels);
    notify(id, Change::Extent);
}

int ModelWindow::horizontalExtent(int id) const { return lookup(id).extent; }

bool ModelWindow::isItemChecked(int id, int index) const {
    const ControlState& control = lookup(id);
    return inRange(index, control.items.size()) && control.items[static_cast<std::size_t>(index)].checked;
}

void ModelWindow::setItemChecked(int id, int index, bool checked) {
    ControlState& control = lookup(id);
    if (!inRange(index, control.items.size())) return;
    control.items[static_cast<std::size_t>(index)].checked = checked;
    notify(id, Change::ItemChecked, index);
}

bool ModelWindow::setTabStops(int id, const std::vector<int>& dialogUnits) {
    ControlState& control = lookup(id);
    // Rejected tab stops keep the old ones and send no notice; the caller gets false.
    if (!rules::tabStopsAcceptable(dialogUnits)) return false;
    control.tabStops = dialogUnits;
    notify(id, Change::TabStops);
    return true;
}

// ---------------------------------------------------------------- report lists

void ModelWindow::setColumns(int id, const std::vector<Column>& columns) {
    lookup(id).columns = columns;
    notify(id, Change::Columns);
}

int ModelWindow::rowCount(int id) const { return static_cast<int>(lookup(id).rows.size()); }

int ModelWindow::insertRow(int id, int index, const std::vector<std::string>& cells, std::any data) {
    ControlState& control = lookup(id);
    // A sorted report list ignores the given index and places the row by its first cell. A row
    // with no cells sorts as an empty string.
    if (control.sorted()) {
        std::string_view first = cells.empty() ? std::string_view() : std::string_view(cells.front());
        index = rules::sortedInsertPosition(control.rows, first, [](const ReportRow& row) -> std::string_view {
            return row.cells.empty() ? std::string_view() : std::string_view(row.cells.front());
        });
    } else if (!inRange(index, control.rows.size() + 1)) {
        index = static_cast<int>(control.rows.size());
    }
    control.rows.insert(control.rows.begin() + index, ReportRow{cells, std::move(data)});
    notify(id, Change::RowInserted, index);
    return index;
}

void ModelWindow::removeRow(int id, int row) {
    ControlState& control = lookup(id);
    if (!inRange(row, control.rows.size())) return;
    control.rows.erase(control.rows.begin() + row);
    notify(id, Change::RowRemoved, row);
}

void ModelWindow::clearRows(int id) {
    lookup(id).rows.clear();
    notify(id, Change::RowsReset);
}

std::string ModelWindow::cellText(int id, int row, int column) const {
    const ControlState& control = lookup(id);
    if (!inRange(row, control.rows.size())) return {};
    const auto& cells = control.rows[static_cast<std::size_t>(row)].cells;
    return inRange(column, cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
}

const std::any& ModelWindow::rowData(int id, int row) const {
    // An out-of-range row gets a static empty value, so the returned reference stays valid after
    // the call.
    static const std::any empty;
    const ControlState& control = lookup(id);
    return inRange(row, control.rows.size()) ? control.rows[static_cast<std::size_t>(row)].data : empty;
}

std::vector<int> ModelWindow::selectedRows(int id) const {
    const ControlState& control = lookup(id);
    std::vector<int> selected;
    for (std::size_t i = 0; i < control.rows.size(); ++i)
        if (control.rows[i].selected) selected.push_back(static_cast<int>(i));
    return selected;
}

void ModelWindow::setRowSelected(int id, int row, bool selected) {
    ControlState& control = lookup(id);
    if (!inRange(row, control.rows.size())) return;
    // In a single-select list, every row is cleared before one is selected; deselecting never
    // touches the other rows.
    if (selected && !control.multiSelect())
        for (auto& other : control.rows) other.selected = false;
    control.rows[static_cast<std::size_t>(row)].selected = selected;
    notify(id, Change::Selection);
}

void ModelWindow::sortRows(int id, const std::function<int(const std::any&, const std::any&)>& compare) {
    ControlState& control = lookup(id);
    std::stable_sort(control.rows.begin(), control.rows.end(),
                     [&](const ReportRow& a, const ReportRow& b) { return compare(a.data, b.data) < 0; });
    notify(id, Change::RowsReset);
}

// ---------------------------------------------------------------- progress, colour

void ModelWindow::setRange(int id, int low, int high) {
    ControlState& control = lookup(id);
    control.low = low;
    // A high below low is raised to low, which keeps the clamp's bounds ordered. The position is
    // pulled into the new range, so range 0..10 with position 15 gives 10.
    control.high = std::max(low, high);
    control.position = std::clamp(control.position, control.low, control.high);
    notify(id, Change::Progress);
}

void ModelWindow::setPosition(int id, int position) {
    ControlState& control = lookup(id);
    control.position = std::clamp(position, control.low, control.high);
    notify(id, Change::Progress);
}

int ModelWindow::position(int id) const { return lookup(id).position; }

// Setting the step sends no change notice.
void ModelWindow::setStep(int id, int step) { lookup(id).step = step; }

void ModelWindow::stepIt(int id) {
    ControlState& control = lookup(id);
    // Stepping goes through setPosition, so it stops at the range ends: step 10 at position 95 of
    // 0..100 gives 100.
    setPosition(id, control.position + control.step);
}

void ModelWindow::setTextColor(int id, std::uint32_t rgb) {
    lookup(id).color = rgb;
    notify(id, Change::Color);
}

// ---------------------------------------------------------------- the user's actions

void ModelWindow::requireOpen(const char* action) const {
    if (ended_)
        throw UnexpectedUi(std::string(action) + " in dialog \"" + caption_ + "\" after it has ended");
}

// Common gate for user actions: the dialog must be open, and the control known, visible and
// enabled. Focus moves here before the callers check the kind, so a later throw still leaves focus
// on the control.
ControlState& ModelWindow::actionable(int id, const char* action) {
    requireOpen(action);
    auto found = index_.find(id);
    if (found == index_.end()) throw UnexpectedUi(std::string(action) + ": no " + describe(id));
    ControlState& control = controls_[found->second];
    if (!control.visible) throw UnexpectedUi(std::string(action) + ": hidden " + describe(id));
    if (!control.enabled) throw UnexpectedUi(std::string(action) + ": disabled " + describe(id));
    focus_ = id;
    return control;
}

void ModelWindow::dispatch(int id, Event event, int param) { dialog_.onCommand(id, event, param); }

namespace {

// RAII: while a view reports a change it already shows, do not echo it back.
class Silence {
public:
    // Saves the slot and sets it to id only when active. The destructor always restores the saved
    // value, so nesting and exceptions leave silentId_ as it was.
    Silence(int& slot, int id, bool active) : slot_(slot), previous_(slot) {
        if (active) slot_ = id;
    }
    ~Silence() { slot_ = previous_; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int& slot_;
    int previous_;
};

// Throws unless the control's kind is one of those listed.
void requireKind(const ControlState& control, std::initializer_list<ControlKind> kinds, const char* action,
                 const std::string& what) {
    for (ControlKind kind : kinds)
        if (control.spec.kind == kind) return;
    throw UnexpectedUi(std::string(action) + ": not possible on " + what);
}

}  // namespace

void ModelWindow::userType(int id, std::string_view text, bool fromView) {
    ControlState& control = actionable(id, "type");
    requireKind(control, {ControlKind::Edit}, "type", describe(id));
    // A read-only edit rejects typing even though it passed the visible and enabled checks.
    if (control.spec.style & kReadOnly) throw UnexpectedUi("type: read-only " + describe(id));
    {
        // The silence covers only the state change and its notice.
        Silence silence(silentId_, id, fromView);
        // Typing stops at the limit; only the program may put longer text in.
        control.text = rules::truncateToCharacters(text, control.limit);
        notify(id, Change::Text);
    }
    // The event is dispatched after the silence ends, so onCommand sees the new text and any
    // changes it makes are reported.
    dispatch(id, Event::TextChanged, 0);
}

void ModelWindow::userClick(int id, bool fromView) {
    ControlState& control = actionable(id, "click");
    requireKind(control, {ControlKind::Button, ControlKind::CheckBox, ControlKind::Radio}, "click", describe(id));
    {
        Silence silence(silentId_, id, fromView);
        // A check box click flips the box and a radio click always checks the radio; a push button
        // only dispatches Clicked. Sibling radios unchecked here are still reported, because only
        // this id is silenced.
        if (control.spec.kind == ControlKind::CheckBox) setChecked(id, !control.checked);
        else if (control.spec.kind == ControlKind::Radio) setChecked(id, true);
    }
    dispatch(id, Event::Clicked, 0);
}

void ModelWindow::userChoose(int id, int index, bool fromView) {
    ControlState& control = actionable(id, "choose");
    requireKind(control, {ControlKind::DropDownList, ControlKind::ListBox, ControlKind::CheckListBox}, "choose",
                describe(id));
    // Unlike the program-side setters, which ignore or clear a bad index, a user action on a
    // missing item throws.
    if (!inRange(index, control.items.size()))
        throw UnexpectedUi("choose: no item " + std::to_string(index) + " in " + describe(id));
    {
        Silence silence(silentId_, id, fromView);
        setCurrentIndex(id, index);
    }
    dispatch(id, Event::SelectionChanged, index);
}

void ModelWindow::userSelect(int id, const std::vector<int>& indices, bool fromView) {
    ControlState& control = actionable(id, "select");
    requireKind(control, {ControlKind::ListBox, ControlKind::ReportList, ControlKind::CheckListBox}, "select",
                describe(id));
    bool report = control.spec.kind == ControlKind::ReportList;
    // Report lists count rows; the other kinds count items.
    std::size_t size = report ? control.rows.size() : control.items.size();
    for (int index : indices)
        if (!inRange(index, size))
            throw UnexpectedUi("select: no row " + std::to_string(index) + " in " + describe(id));
    // An empty index list is allowed and clears the selection; more than one index needs a
    // multi-select control.
    if (indices.size() > 1 && !control.multiSelect())
        throw UnexpectedUi("select: several rows in single-selection " + describe(id));
    {
        Silence silence(silentId_, id, fromView);
        auto wanted = [&](std::size_t i) {
            return std::find(indices.begin(), indices.end(), static_cast<int>(i)) != indices.end();
        };
        if (report) {
            for (std::size_t i = 0; i < control.rows.size(); ++i) control.rows[i].selected = wanted(i);
        } else if (control.multiSelect()) {
            for (std::size_t i = 0; i < control.items.size(); ++i) control.items[i].selected = wanted(i);
        } else {
            // A single-select list takes the first index asked for.
            control.current = indices.empty() ? -1 : indices.front();
        }
        notify(id, Change::Selection);
    }
    // The event carries the first index asked for, or -1 when none; {4, 2} passes 4, not the
    // lowest index.
    dispatch(id, Event::SelectionChanged, indices.empty() ? -1 : indices.front());
}

void ModelWindow::userDoubleClick(int id, int row) {
    ControlState& control = actionable(id, "double-click");
    requireKind(control, {ControlKind::ListBox, ControlKind::ReportList, ControlKind::CheckListBox},
                "double-click", describe(id));
    std::size_t size = control.spec.kind == ControlKind::ReportList ? control.rows.size() : control.items.size();
    if (!inRange(row, size))
        throw UnexpectedUi("double-click: no row " + std::to_string(row) + " in " + describe(id));
    // A double-click changes no state; it only reaches the dialog as an event.
    dispatch(id, Event::DoubleClicked, row);
}

void ModelWindow::userClickHeader(int id, int column) {
    ControlState& control = actionable(id, "header click");
    requireKind(control, {ControlKind::ReportList}, "header click", describe(id));
    if (!inRange(column, control.columns.size()))
        throw UnexpectedUi("header click: no column " + std::to_string(column) + " in " + describe(id));
    dispatch(id, Event::HeaderClicked, column);
}

void ModelWindow::userToggleItem(int id, int index, bool fromView) {
    ControlState& control = actionable(id, "toggle");
    requireKind(control, {ControlKind::CheckListBox}, "toggle", describe(id));
    if (!inRange(index, control.items.size()))
        throw UnexpectedUi("toggle: no item " + std::to_string(index) + " in " + describe(id));
    {
        Silence silence(silentId_, id, fromView);
        setItemChecked(id, index, !control.items[static_cast<std::size_t>(index)].checked);
    }
    dispatch(id, Event::CheckChanged, index);
}

void ModelWindow::userClose(CloseReason reason) {
    // Escape and the close box differ only in the error text. onClose decides, and a true result
    // ends the dialog with kIdCancel.
    requireOpen(reason == CloseReason::Escape ? "Escape" : "close box");
    if (dialog_.onClose(reason)) endDialog(kIdCancel);
}

void ModelWindow::userHelp() {
    requireOpen("F1");
    dialog_.onHelp();
}

void ModelWindow::userSystemMenu(int itemId) {
    requireOpen("system menu");
    // Only items listed in the template's systemMenuItems reach the dialog, matched on the first
    // field of each pair; any other id throws.
    for (const auto& item : template_.systemMenuItems)
        if (item.first == itemId) {
            dialog_.onSystemMenu(itemId);
            return;
        }
    throw UnexpectedUi("system menu: no item " + std::to_string(itemId) + " in dialog \"" + caption_ + "\"");
}

}  // namespace selvane::ui
