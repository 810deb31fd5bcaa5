#pragma once

#include <memory>

#include "script/scripted_ui.h"

namespace selvane::ui::qt {

// Scripts over real windows: each dialog is shown, acted on by the script and
// photographed after every action (see Snapshots).
std::unique_ptr<script::ScriptBackend> makeQtScriptBackend();

}  // namespace selvane::ui::qt
