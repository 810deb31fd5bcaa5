// Encrypt And Send when no mail can go out: `selvane` finds no mail client
// library and the SMTP relay refuses connections. The user hears of both, and
// the containers stay, although the originals were deleted.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "fault_support.h"
#include "selvane/engine/engine.h"
#include "selvane/platform/registry.h"

namespace selvane::faults {
namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

// A loopback port nothing listens on: bound, read back and released.
unsigned short ClosedLoopbackPort() {
    // The zero-initialized address has port 0, so bind lets the kernel pick a free loopback port.
    // getsockname reads that port back, and close releases it with nothing listening on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(fd);
    // The port is converted from network byte order before it is returned.
    return ntohs(address.sin_port);
}

TEST(MailUnavailable, NoClientAndNoRelayKeepTheContainersAndSaySo) {
    platform::testing::ScratchFolder scratch;
    const std::string program = scratch.File("suite");
    const std::string work = scratch.File("work");
    fs::create_directories(program);
    fs::create_directories(work);
    // The program is copied into the scratch folder beside the address book written next.
    fs::copy_file(fs::path(SELVANE_SUITE_DIR) / "selvane", program + "/selvane");
    WriteWhole(program + "/AddressBook.QRNA", "\nAnn,Lee,ann@x.org,1a2b,Home");
    const std::string document(70000, 'p');
    WriteWhole(work + "/report.txt", document);
    {
        // The variable is set only for this block, so these registry writes go to the same folder
        // the program later receives.
        platform::testing::ScopedEnv registryDir("SELVANE_REGISTRY_DIR", scratch.File("registry"));
        reg::Key relay;
        ASSERT_EQ(reg::Key::Create(reg::Root::LocalMachine, "Software\\Quorrin\\Licensing", relay), platform::ERROR_SUCCESS);
        ASSERT_EQ(relay.WriteString("SmtpHost", "127.0.0.1"), platform::ERROR_SUCCESS);
        // The relay is pointed at the closed port, so every connection attempt is refused.
        ASSERT_EQ(relay.WriteDword("SmtpPort", ClosedLoopbackPort()), platform::ERROR_SUCCESS);
    }
    // The first answer handles the MAPI error box at start, which appears because the library path
    // given below does not exist.
    WriteWhole(scratch.File("run.script"),
               "answer Ok contains \"Error initializing MAPI\"\n"
               "dialog \"Selvane\"\n"
               "  click \"Add File(s)...\"\n"
               "  select 1521 0\n"
               "  click \"-->\"\n"
               "  click \"Delete Original File(s) After Encrypting\"\n"
               "  click \"Encrypt And &Send\"\n"
               "  click \"E&xit\"\n"
               "files \"" + work + "/report.txt\"\n"
               "dialog \"Selvane - Email Encrypted Files\"\n"
               "  type 1001 \"Ann\"\n"
               "  type 1002 \"ann@x.org\"\n"
               "  type 1008 \"Files\"\n"
               "  type 1010 \"Here they are.\"\n"
               "  click 1\n"   // Send: the relay refuses, the dialog stays
               "  click 2\n"   // Cancel
               "answer Ok contains \"Unable to connect to SMTP Server.\"\n");

    // Nothing is preloaded; both failures come from the missing library and the closed port.
    const ProgramRun run = RunProgram({program + "/selvane"},
                                      {{"SELVANE_UI", "headless"},
                                       {"SELVANE_UI_SCRIPT", scratch.File("run.script")},
                                       {"SELVANE_UI_LOG", scratch.File("run.log")},
                                       {"SELVANE_REGISTRY_DIR", scratch.File("registry")},
                                       {"SELVANE_MAPI_LIBRARY", scratch.File("no-such-libmapi32.so")}},
                                      false);
    EXPECT_EQ(run.exitCode, 0) << run.output << ReadWhole(scratch.File("run.log"));
    // The SMTP error must appear as an error box with an OK button.
    EXPECT_THAT(ReadWhole(scratch.File("run.log")),
                ::testing::HasSubstr("box caption \"SMTP Connection Error\" buttons Ok icon Error"));
    // The original is gone as asked; its container is the one copy left and opens.
    EXPECT_FALSE(fs::exists(work + "/report.txt"));
    engine::DecryptOptions ann;
    // The host id text matches the address book entry the file was sent to, so this recipient can
    // open the container.
    ann.hostIdText = "1a2b";
    ASSERT_EQ(engine::decryptFile(work + "/report.txt.qrn", scratch.File("back.txt"), ann), engine::kOk);
    // The decrypted copy must equal the 70000-byte original.
    EXPECT_EQ(ReadWhole(scratch.File("back.txt")), document);
}

}  // namespace
}  // namespace selvane::faults
