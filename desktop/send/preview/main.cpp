// Shows the send dialog with the back end chosen by the environment, preset
// with the To text and the attachment text given as the two arguments, and
// prints how it ended ("sent" or "cancel").
#include <cstdio>

#include "selvane/send/send_dialog.h"
#include "selvane/ui/ui.h"

int main(int argc, char** argv) {
    if (!selvane::ui::installFromEnvironment(argc, argv)) return 1;
    if (argc > 3) {
        std::fprintf(stderr, "usage: %s [TO-TEXT [ATTACH-TEXT]]\n", argv[0]);
        return 2;
    }
    const int result = selvane::send::RunSendSmtpDialog(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    std::printf("%s\n", result == selvane::ui::kIdOk ? "sent" : "cancel");
    return 0;
}
