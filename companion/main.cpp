// tobrin: opens the received documents named on the command line.
#include <cstdio>

#include "selvane/companion/tobrin_app.h"
#include "selvane/ui/ui.h"

int main(int argc, char** argv) {
    if (!selvane::ui::installFromEnvironment(argc, argv)) {
        std::fprintf(stderr, "tobrin: no user interface could be started\n");
        return 1;
    }
    selvane::companion::CTobrinApp app(selvane::companion::CTobrinApp::ParseCommandLine(argc, argv));
    return app.Run() == 0 ? 0 : 1;
}
