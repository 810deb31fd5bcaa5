// outlook-host: loads an extension library into the in-memory Outlook, walks
// it through a working session (main window, a sent message, new mail, a
// read window, a command on the selection, a saved draft, exit) and prints
// every call the host made into it.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "selvane/outlook/host/host.h"

namespace {

std::string defaultLibrary() {
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    return folder + "../suite/libMailward.so";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selvane::outlook::host;
    const std::string library = argc > 1 ? argv[1] : defaultLibrary();
    OutlookHost host;
    std::string error;
    if (!host.loadExtension(library, &error)) {
        std::fprintf(stderr, "outlook-host: cannot load %s: %s\n", library.c_str(), error.c_str());
        return 2;
    }
    host.mailbox().addressBook.addMailUser("Ann Archer", "ann@example.com");

    Window& main = host.openMainWindow();
    Window& compose = host.openCompose();
    compose.message()->props.setString(PR_SUBJECT, "Hello");
    compose.message()->setBody("Hello Ann");
    compose.message()->addRecipient(MAPI_TO, "Ann Archer", "ann@example.com");
    const SendResult sent = host.send(compose);

    auto arrived = host.deliver([](MessageData& message) {
        message.props.setString(PR_SUBJECT, "Welcome");
        message.setBody("Welcome aboard");
    });
    Window& read = host.openRead(arrived);
    host.closeWindow(read);
    host.select(main, {arrived});
    host.initMenu(main);
    if (main.nextExtensionCommand() > main.firstExtensionCommand()) host.doCommand(main, main.firstExtensionCommand());

    Window& draft = host.openCompose();
    host.saveDraft(draft);
    host.closeWindow(draft);
    host.exit();

    for (const HostEvent& event : host.events()) {
        std::printf("%lu:%s -> 0x%08X\n", static_cast<unsigned long>(event.context), event.call.c_str(),
                    static_cast<unsigned>(event.result));
    }
    std::printf("send: %s%s\n", sent.sent ? "sent" : "stopped at ", sent.stoppedAt.c_str());
    return 0;
}
