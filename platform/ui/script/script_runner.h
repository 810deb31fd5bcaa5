// Carries out a script's actions inside a shown dialog.
#pragma once

#include "script/script.h"
#include "selvane/ui/headless.h"

namespace selvane::ui::script {

// The id of the control a script names: by id, or by its template text (exact,
// else ignoring "&" markers). Missing or ambiguous names fail with UnexpectedUi.
int resolveControl(const ControlRef& control, const DialogTemplate& dialogTemplate, const std::string& caption);

// Runs one action through the driver (UnexpectedUi when it cannot be done or an
// expectation does not hold).
void applyAction(const Action& action, DialogDriver& driver);

}  // namespace selvane::ui::script
