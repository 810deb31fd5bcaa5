// Shows the control gallery with the back end chosen by the environment and
// prints how it ended ("ok" or "cancel") with the final status line.
#include <cstdio>

#include "gallery/gallery_dialog.h"

int main(int argc, char** argv) {
    using namespace selvane::ui;
    if (!installFromEnvironment(argc, argv)) return 1;
    gallery::GalleryDialog dialog;
    int result = current().runModal(dialog);
    std::printf("%s\n", result == kIdOk ? "ok" : "cancel");
    return 0;
}
