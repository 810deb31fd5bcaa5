// Stand-in for a program the suite starts (the desktop opener, the mail
// composer): writes its arguments (and the variable named by
// SELVANE_RECORD_ENV, when set) to the file named by SELVANE_RECORD_FILE,
// optionally sleeps SELVANE_RECORD_SLEEP_MS milliseconds, and exits with
// SELVANE_RECORD_EXIT_CODE (0 when unset).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "selvane/platform/testing/call_record.h"

int main(int argc, char** argv) {
  using selvane::platform::testing::CallRecordWriter;
  const char* record = std::getenv("SELVANE_RECORD_FILE");
  if (record != nullptr && *record != '\0') {
    CallRecordWriter writer("argv");
    writer.Field("program", argv[0]);
    for (int i = 1; i < argc; ++i) writer.Field("arg", argv[i]);
    if (const char* name = std::getenv("SELVANE_RECORD_ENV")) writer.Field(std::string("env.") + name, std::getenv(name));
    if (!selvane::platform::testing::AppendCallRecord(record, writer.Finish())) return 125;
  }
  if (const char* sleep_ms = std::getenv("SELVANE_RECORD_SLEEP_MS")) {
    ::usleep(static_cast<useconds_t>(std::strtoul(sleep_ms, nullptr, 10) * 1000));
  }
  const char* exit_code = std::getenv("SELVANE_RECORD_EXIT_CODE");
  return exit_code != nullptr ? std::atoi(exit_code) : 0;
}
