// The controls that both options dialogs share: bind to computers (with the
// extra password) or password only, whole message or attachments only, and
// the days list. Both dialogs use these control ids.
#pragma once

#include "options/options_record.h"
#include "selvane/ui/ui.h"

namespace selvane::mailward::encrypt_choices {

enum ControlId : int {
    kBindRadio = 1101,
    kAddPassword,
    kPasswordOnlyRadio,
    kEntireEmailRadio,
    kAttachmentsOnlyRadio,
    kDays,
};

// Fills the days list.
void Init(ui::Window& window);
// Sets the controls from a record. A days text outside the list selects nothing.
void Show(ui::Window& window, const OptionsRecord& record);
// Keeps the extra-password box usable only while binding to computers.
void OnClicked(ui::Window& window, int controlId);
// Reads the controls into the record: binding and password, content, days.
// With no day item selected the record's days text is kept.
void Read(const ui::Window& window, OptionsRecord& record);
// The built-in choices: bind without extra password, whole message, no limit.
void ShowBuiltIn(ui::Window& window);

}  // namespace selvane::mailward::encrypt_choices
