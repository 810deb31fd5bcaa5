// A dialog's controls as data, behind the Window API. Both back ends keep
// their state here so the rules (limits, sorted lists, selections, radio
// groups, tab stops, progress) are written once; the Qt back end mirrors each
// change into its widgets through changed().
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "selvane/ui/ui.h"

namespace selvane::ui {

struct ListItem {
    std::string text;
    bool selected = false;  // multi-select lists
    bool checked = false;   // check list boxes
};

struct ReportRow {
    std::vector<std::string> cells;
    std::any data;
    bool selected = false;
};

struct ControlState {
    ControlSpec spec;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int limit = 0;
    std::vector<ListItem> items;
    int current = -1;  // single-selection lists
    int extent = 0;
    std::vector<int> tabStops;
    std::vector<Column> columns;
    std::vector<ReportRow> rows;
    int low = 0, high = 100, position = 0, step = 10;
    std::uint32_t color = 0;
    int radioGroup = -1;  // index of the group's first radio in the template

    bool multiSelect() const { return (spec.style & kMultiSelect) != 0; }
    bool sorted() const { return (spec.style & kSorted) != 0; }
};

// What changed, so a view can update only that.
enum class Change {
    Caption, WindowVisible, Text, Enabled, Visible, Focus, Checked, Limit,
    ItemInserted,  // index
    ItemRemoved,   // index
    ItemsCleared, Selection, ItemChecked /* index */, Extent, TabStops, Columns,
    RowInserted,   // index
    RowRemoved,    // index
    RowsReset,     // cleared or reordered
    Progress, Color,
};

class ModelWindow : public Window {
public:
    ModelWindow(Dialog& dialog, const DialogTemplate& dialogTemplate);
    ~ModelWindow() override;

    const DialogTemplate& dialogTemplate() const { return template_; }
    Dialog& dialog() const { return dialog_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }
    // Ids of the controls, in template order (labels with id 0 left out).
    std::vector<int> controlIds() const;
    ControlState& control(int id);
    const ControlState& control(int id) const;
    bool hasControl(int id) const { return index_.count(id) != 0; }
    const std::vector<ControlState>& controls() const { return controls_; }

    // Window
    std::string caption() const override { return caption_; }
    void setCaption(std::string_view caption) override;
    void endDialog(int result) override;
    void setWindowVisible(bool visible) override;
    bool isWindowVisible() const override { return windowVisible_; }
    std::string text(int id) const override;
    void setText(int id, std::string_view text) override;
    bool isEnabled(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool isVisible(int id) const override;
    void setVisible(int id, bool visible) override;
    void setFocus(int id) override;
    int focus() const override { return focus_; }
    void setLimit(int id, int characters) override;
    bool isChecked(int id) const override;
    void setChecked(int id, bool checked) override;
    int itemCount(int id) const override;
    int addItem(int id, std::string_view text) override;
    void insertItem(int id, int index, std::string_view text) override;
    void removeItem(int id, int index) override;
    void clearItems(int id) override;
    std::string itemText(int id, int index) const override;
    int findItem(int id, std::string_view text) const override;
    int currentIndex(int id) const override;
    void setCurrentIndex(int id, int index) override;
    std::vector<int> selectedIndices(int id) const override;
    void setItemSelected(int id, int index, bool selected) override;
    void setHorizontalExtent(int id, int pixels) override;
    int horizontalExtent(int id) const override;
    bool isItemChecked(int id, int index) const override;
    void setItemChecked(int id, int index, bool checked) override;
    bool setTabStops(int id, const std::vector<int>& dialogUnits) override;
    void setColumns(int id, const std::vector<Column>& columns) override;
    int rowCount(int id) const override;
    int insertRow(int id, int index, const std::vector<std::string>& cells, std::any data) override;
    void removeRow(int id, int row) override;
    void clearRows(int id) override;
    std::string cellText(int id, int row, int column) const override;
    const std::any& rowData(int id, int row) const override;
    std::vector<int> selectedRows(int id) const override;
    void setRowSelected(int id, int row, bool selected) override;
    void sortRows(int id, const std::function<int(const std::any&, const std::any&)>& compare) override;
    void setRange(int id, int low, int high) override;
    void setPosition(int id, int position) override;
    int position(int id) const override;
    void setStep(int id, int step) override;
    void stepIt(int id) override;
    void setTextColor(int id, std::uint32_t rgb) override;

    // The user's actions: each checks that the control can be acted on (else
    // UnexpectedUi), changes the state and runs the dialog's handler.
    // `fromView` is true when a widget already shows the new state.
    void userType(int id, std::string_view text, bool fromView = false);
    void userClick(int id, bool fromView = false);
    void userChoose(int id, int index, bool fromView = false);
    void userSelect(int id, const std::vector<int>& indices, bool fromView = false);
    void userDoubleClick(int id, int row);
    void userClickHeader(int id, int column);
    void userToggleItem(int id, int index, bool fromView = false);
    void userClose(CloseReason reason);
    void userHelp();
    void userSystemMenu(int itemId);

    // Runs onInit with the window attached; detach() before the dialog object goes.
    void start();
    void detach();

protected:
    // A view's hook: `id` is 0 for the dialog itself; `index` for item/row changes.
    virtual void changed(int /*id*/, Change /*what*/, int /*index*/) {}
    // Called once when endDialog runs.
    virtual void dialogEnded(int /*result*/) {}

private:
    void notify(int id, Change what, int index = -1);
    const ControlState& lookup(int id) const;
    ControlState& lookup(int id);
    ControlState& actionable(int id, const char* action);
    void requireOpen(const char* action) const;
    void uncheckRadioSiblings(const ControlState& radio);
    void dispatch(int id, Event event, int param);
    std::string describe(int id) const;

    Dialog& dialog_;
    DialogTemplate template_;
    std::string caption_;
    std::vector<ControlState> controls_;
    std::map<int, std::size_t> index_;
    int focus_ = 0;
    bool ended_ = false;
    int result_ = 0;
    bool windowVisible_ = true;
    int silentId_ = -1;  // a view-originated change is not echoed back to the view
};

}  // namespace selvane::ui
