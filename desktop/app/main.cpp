/*
 * Installs the UI from the environment, then runs the application; a UI failure exits with 1.
 */
#include "selvane/app/selvane_app.h"
#include "selvane/ui/ui.h"

int main(int argc, char** argv) {
    if (!selvane::ui::installFromEnvironment(argc, argv)) return 1;
    selvane::app::CSelvaneApp app;
    app.InitInstance(argc, argv);
    return 0;
}
