#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvane::platform::testing {

// One call written down by a recording stand-in (the recording opener, the
// recording Simple MAPI library): its name and its fields in order. A field
// may repeat (one per argument, per recipient, ...) and may be null.
struct RecordedCall {
  std::string name;
  std::vector<std::pair<std::string, std::optional<std::string>>> fields;

  // The first value of `field`; nothing when absent or null.
  std::optional<std::string> Value(std::string_view field) const;
  // Every value of `field` in order, nulls included.
  std::vector<std::optional<std::string>> Values(std::string_view field) const;
  bool Has(std::string_view field) const;
};

// Builds one call's block of text:
//   call <name>
//   <field> <escaped value>      (a null value is the field name alone)
//   end
class CallRecordWriter {
 public:
  explicit CallRecordWriter(std::string_view call_name);
  CallRecordWriter& Field(std::string_view field, std::optional<std::string_view> value);
  CallRecordWriter& Field(std::string_view field, const char* value);
  CallRecordWriter& Number(std::string_view field, std::uint64_t value);
  std::string Finish() const;

 private:
  std::string text_;
};

// Appends a finished block with one write on a descriptor opened for
// appending, so records of processes running side by side do not interleave.
bool AppendCallRecord(const std::string& path, std::string_view block);

// Reads every call in a record file; an absent file gives no calls. Lines that
// do not fit the format are skipped with the call they belong to.
std::vector<RecordedCall> ReadCallRecords(const std::string& path);

}  // namespace selvane::platform::testing
