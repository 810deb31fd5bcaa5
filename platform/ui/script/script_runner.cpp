/*
 * Applies parsed script actions to a shown dialog through a DialogDriver. A control named by text
 * is resolved against the dialog template, first by exact text and then with access-key markers
 * removed, and the action is then dispatched to the matching driver call. Every failure, including
 * an expectation that does not hold, surfaces as UnexpectedUi prefixed with the script line of the
 * action.
 */
#include "script/script_runner.h"

#include "src/text_rules.h"

namespace selvane::ui::script {
namespace {

// Returns the single id, or 0 when nothing matched, and throws when one text matches several
// controls. 0 can mean none because resolveControl never collects template entries with id 0.
int onlyMatch(const std::vector<int>& ids, const std::string& text, const std::string& caption) {
    if (ids.size() > 1)
        throw UnexpectedUi("the control text " + quote(text) + " names several controls of dialog \"" + caption + "\"");
    return ids.empty() ? 0 : ids.front();
}

std::string where(const Action& action) { return "script line " + std::to_string(action.line) + ": "; }

void check(bool holds, const Action& action, const std::string& what) {
    if (!holds) throw UnexpectedUi(where(action) + what);
}

// Reads the one property the expectation names from the live window and throws, via check, with
// the observed and expected values in the message.
void applyExpectation(const Action& action, int id, Window& window) {
    std::string name = "control " + std::to_string(id);
    switch (action.expect) {
        case ExpectKind::Text:
            check(window.text(id) == action.text, action,
                  name + " reads " + quote(window.text(id)) + ", expected " + quote(action.text));
            break;
        case ExpectKind::Enabled: check(window.isEnabled(id), action, name + " is disabled"); break;
        case ExpectKind::Disabled: check(!window.isEnabled(id), action, name + " is enabled"); break;
        case ExpectKind::Visible: check(window.isVisible(id), action, name + " is hidden"); break;
        case ExpectKind::Hidden: check(!window.isVisible(id), action, name + " is visible"); break;
        case ExpectKind::Checked: check(window.isChecked(id), action, name + " is not checked"); break;
        case ExpectKind::Unchecked: check(!window.isChecked(id), action, name + " is checked"); break;
        case ExpectKind::Count: {
            // Takes the larger of item count and row count, so one count expectation serves both
            // kinds of list control: 0 items and 5 rows counts as 5.
            int count = std::max(window.itemCount(id), window.rowCount(id));
            check(count == action.numbers.at(0), action,
                  name + " holds " + std::to_string(count) + ", expected " + std::to_string(action.numbers.at(0)));
            break;
        }
    }
}

}  // namespace

// Exact matches win over loose ones, and the loose list is only consulted when there is no exact
// match. With "&Save" in the template, "&Save" matches it exactly, while "Save" matches it only
// after the markers are removed.
int resolveControl(const ControlRef& control, const DialogTemplate& dialogTemplate, const std::string& caption) {
    if (!control.byText) return control.id;
    std::vector<int> exact, loose;
    std::string plain = rules::withoutAccessKeys(control.text);
    for (const auto& spec : dialogTemplate.controls) {
        // Template entries with id 0 are never matched by text.
        if (spec.id == 0) continue;
        if (spec.text == control.text) exact.push_back(spec.id);
        else if (rules::withoutAccessKeys(spec.text) == plain) loose.push_back(spec.id);
    }
    if (int id = onlyMatch(exact, control.text, caption)) return id;
    if (int id = onlyMatch(loose, control.text, caption)) return id;
    throw UnexpectedUi("no control with the text " + quote(control.text) + " in dialog \"" + caption + "\"");
}

void applyAction(const Action& action, DialogDriver& driver) {
    // Escape, Close, Help and SystemMenu act on the dialog as a whole, so no control is resolved
    // and id stays 0.
    bool needsControl = action.kind != ActionKind::Escape && action.kind != ActionKind::Close &&
                        action.kind != ActionKind::Help && action.kind != ActionKind::SystemMenu;
    int id = 0;
    try {
        if (needsControl) id = resolveControl(action.control, driver.dialogTemplate(), driver.window().caption());
        switch (action.kind) {
            case ActionKind::Type: driver.type(id, action.text); break;
            case ActionKind::Click: driver.click(id); break;
            case ActionKind::Choose:
                if (action.byText) driver.choose(id, std::string_view(action.text));
                else driver.choose(id, action.numbers.at(0));
                break;
            case ActionKind::Select: driver.selectRows(id, action.numbers); break;
            case ActionKind::DoubleClick: driver.doubleClick(id, action.numbers.at(0)); break;
            case ActionKind::Header: driver.clickHeader(id, action.numbers.at(0)); break;
            case ActionKind::Toggle: driver.toggleItem(id, action.numbers.at(0)); break;
            case ActionKind::Escape: driver.pressEscape(); break;
            case ActionKind::Close: driver.pressCloseBox(); break;
            case ActionKind::Help: driver.pressF1(); break;
            case ActionKind::SystemMenu: driver.chooseSystemMenu(action.numbers.at(0)); break;
            case ActionKind::Expect: applyExpectation(action, id, driver.window()); break;
        }
    } catch (const UnexpectedUi& error) {
        std::string message = error.what();
        // Messages that already begin with the script line prefix, as those from check do, are
        // rethrown unchanged so the prefix appears once. Others, such as those from resolveControl
        // or the driver, get it added.
        if (message.rfind("script line ", 0) == 0) throw;
        throw UnexpectedUi(where(action) + message);
    }
}

}  // namespace selvane::ui::script
