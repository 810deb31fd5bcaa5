// The entry point installFromEnvironment looks up after loading this library.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "qt/qt_script_backend.h"
#include "qt/qt_ui.h"
#include "script/scripted_ui.h"

namespace {

// Qt aborts when it cannot reach a display; say so and let the program decide.
bool displayAvailable() {
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) &&
        !platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform.startsWith(QLatin1String("wayland"))) return qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int selvane_ui_qt_install(int* argc, char** argv, int scripted) {
    if (!QApplication::instance()) {
        if (!displayAvailable()) {
            std::fprintf(stderr, "selvane: no display for the user interface (DISPLAY is not set)\n");
            return 0;
        }
        // Lives for the rest of the process, as every window needs it.
        new QApplication(*argc, argv);
    }
    if (scripted) return selvane::ui::script::installScriptedFromEnvironment(selvane::ui::qt::makeQtScriptBackend()) ? 1 : 0;
    selvane::ui::setCurrent(std::make_shared<selvane::ui::qt::QtUi>());
    return 1;
}
