#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace selvane::smtp::testing {

// Debian's interpreter, which has the aiosmtpd package.
inline constexpr char kSystemPython[] = "/usr/bin/python3";

std::filesystem::path FixturesFolder();

// Runs a program without a shell; returns its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv);

// Debian's aiosmtpd on 127.0.0.1 with the capture handler writing into
// `folder`; stopped when the object goes.
class AiosmtpdServer {
 public:
  explicit AiosmtpdServer(const std::filesystem::path& folder);
  ~AiosmtpdServer();
  AiosmtpdServer(const AiosmtpdServer&) = delete;
  AiosmtpdServer& operator=(const AiosmtpdServer&) = delete;

  bool Ready() const { return ready_; }
  unsigned short Port() const { return port_; }
  std::string Log() const;

 private:
  std::filesystem::path folder_;
  unsigned short port_ = 0;
  int pid_ = -1;
  bool ready_ = false;
};

}  // namespace selvane::smtp::testing
