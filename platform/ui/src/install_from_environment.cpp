// Chooses the back end for a program. The Qt back end is loaded by name from
// the folder this library lives in, so that programs need not link Qt and a
// build without Qt still runs headless.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/scripted_ui.h"
#include "src/qt_entry.h"

namespace selvane::ui {
namespace {

std::string ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&installFromEnvironment), &info) == 0 || !info.dli_fname) return ".";
    std::string path = info.dli_fname;
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool installQt(int& argc, char** argv, bool scripted) {
    std::string library = ownFolder() + "/" + kQtLibraryName;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "selvane: the Qt user interface is not available (%s)\n", dlerror());
        return false;
    }
    auto install = reinterpret_cast<QtInstallFunction>(dlsym(handle, kQtInstallSymbol));
    if (!install) {
        std::fprintf(stderr, "selvane: %s lacks %s\n", library.c_str(), kQtInstallSymbol);
        return false;
    }
    // The library stays loaded for the rest of the process.
    return install(&argc, argv, scripted ? 1 : 0) != 0;
}

}  // namespace

bool installFromEnvironment(int& argc, char** argv) {
    const char* chosen = std::getenv("SELVANE_UI");
    std::string mode = chosen ? chosen : "";
    if (mode == "headless") return script::installScriptedFromEnvironment(script::makeHeadlessScriptBackend());
    if (mode == "qt-script") return installQt(argc, argv, true);
    if (mode.empty() || mode == "qt") return installQt(argc, argv, false);
    std::fprintf(stderr, "selvane: unknown SELVANE_UI \"%s\" (headless, qt, qt-script)\n", mode.c_str());
    return false;
}

}  // namespace selvane::ui
