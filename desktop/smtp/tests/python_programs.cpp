/*
 * Helpers for tests that need outside programs. Spawn starts a program by path with posix_spawn,
 * puts extra environment entries ahead of the inherited ones, and can send both stdout and stderr
 * to one log file. RunProgram waits for an exit code. AiosmtpdServer runs Python's aiosmtpd module
 * on a free loopback port, with a capture handler taken from the fixtures folder. It polls until
 * the port accepts connections and stops the process with SIGTERM when destroyed.
 */
#include "python_programs.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "fake_smtp_peer.h"
#include "temp_folder.h"

extern char** environ;

namespace selvane::smtp::testing {

namespace {

int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_environment,
          const std::string& log_path) {
  std::vector<char*> args;
  // The pointers refer to the strings in `argv` and in the local `environment_text`, which stay
  // alive until posix_spawn returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment_text(extra_environment);
  for (char** entry = environ; *entry; ++entry) environment_text.emplace_back(*entry);
  std::vector<char*> environment;
  for (const std::string& entry : environment_text) environment.push_back(const_cast<char*>(entry.c_str()));
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log_path.empty()) {
    // The file is opened on fd 1 first and then copied onto fd 2; this order makes stderr share
    // the same log.
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = -1;
  // posix_spawn does not search PATH, so argv[0] must be a full path. A nonzero return is an error
  // number.
  int failed = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

bool Accepts(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::filesystem::path FixturesFolder() {
  return std::filesystem::path(SELVANE_SOURCE_DIR) / "desktop/smtp/tests/fixtures";
}

// Returns -1 when the spawn or the wait fails, or when the program was ended by a signal;
// otherwise returns its exit code (0–255).
int RunProgram(const std::vector<std::string>& argv) {
  int pid = Spawn(argv, {}, "");
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

AiosmtpdServer::AiosmtpdServer(const std::filesystem::path& folder) : folder_(folder) {
  // The port was free when it was checked; it is then passed to the child.
  port_ = UnusedLoopbackPort();
  pid_ = Spawn({kSystemPython, "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(port_), "-c",
                "capture_handler.CaptureHandler", folder.string()},
               {"PYTHONPATH=" + FixturesFolder().string()}, (folder / "aiosmtpd.log").string());
  if (pid_ < 0) return;
  // Polls every 50 ms for up to 20 s. If the child exits early, pid_ is cleared so the destructor
  // does not signal a reaped process, and Ready() stays false.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    if (Accepts(port_)) {
      ready_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

AiosmtpdServer::~AiosmtpdServer() {
  // Waits after SIGTERM so the child is reaped before the object goes.
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string AiosmtpdServer::Log() const { return ReadWholeFile(folder_ / "aiosmtpd.log"); }

}  // namespace selvane::smtp::testing
