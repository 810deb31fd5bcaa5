// The entry point the Qt back end library exports for installFromEnvironment.
#pragma once

namespace selvane::ui {

inline constexpr const char* kQtLibraryName = "libselvane_ui_qt.so";
inline constexpr const char* kQtInstallSymbol = "selvane_ui_qt_install";
// Creates the application object and installs the Qt back end (scripted: driven
// by SELVANE_UI_SCRIPT over real windows). Returns 0 when Qt cannot start.
using QtInstallFunction = int (*)(int* argc, char** argv, int scripted);

}  // namespace selvane::ui
