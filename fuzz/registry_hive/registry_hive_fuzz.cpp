/*
 * Parses arbitrary text as a registry hive. A failure must report a non-zero line and a reason. A
 * hive that parses must serialise to text that parses again and serialises to the same bytes.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace selvane::platform::registry;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HiveParseError error;
  const auto hive = ParseHive(text, &error);
  if (!hive) {
    if (error.line == 0 || error.reason.empty()) std::abort();
    return 0;
  }
  const std::string written = SerialiseHive(*hive);
  const auto again = ParseHive(written);
  if (!again || SerialiseHive(*again) != written) std::abort();
  return 0;
}
