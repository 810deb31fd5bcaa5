/*
 * Records calls as text blocks and reads them back. CallRecordWriter builds a block line by line
 * with escaped values. AppendCallRecord adds the block to a shared file in one appending write.
 * ReadCallRecords parses the file into RecordedCall objects, whose lookups scan the fields in
 * order.
 */
#include "selvane/platform/testing/call_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "selvane/platform/escaped_text.h"
#include "selvane/platform/unique_fd.h"

namespace selvane::platform::testing {

std::optional<std::string> RecordedCall::Value(std::string_view field) const {
  for (const auto& [name, value] : fields) {
    // Returns on the first match, so a null first occurrence gives nothing even if later ones hold
    // values.
    if (name == field) return value;
  }
  return std::nullopt;
}

std::vector<std::optional<std::string>> RecordedCall::Values(std::string_view field) const {
  std::vector<std::optional<std::string>> values;
  for (const auto& [name, value] : fields) {
    if (name == field) values.push_back(value);
  }
  return values;
}

bool RecordedCall::Has(std::string_view field) const {
  for (const auto& entry : fields) {
    // True for a field present with a null value, which Value cannot tell apart from an absent
    // one.
    if (entry.first == field) return true;
  }
  return false;
}

CallRecordWriter::CallRecordWriter(std::string_view call_name) {
  text_ = "call ";
  text_ += EscapeField(call_name);
  text_ += '\n';
}

CallRecordWriter& CallRecordWriter::Field(std::string_view field, std::optional<std::string_view> value) {
  // With a null value only the name is written and no space follows, which the reader turns back
  // into a null field.
  text_ += field;
  if (value) {
    text_ += ' ';
    text_ += EscapeField(*value);
  }
  text_ += '\n';
  return *this;
}

CallRecordWriter& CallRecordWriter::Field(std::string_view field, const char* value) {
  return Field(field, value == nullptr ? std::nullopt : std::optional<std::string_view>(value));
}

// For example, 42 is written as the text "42", the same way as any other field value.
CallRecordWriter& CallRecordWriter::Number(std::string_view field, std::uint64_t value) {
  return Field(field, std::optional<std::string_view>(std::to_string(value)));
}

std::string CallRecordWriter::Finish() const { return text_ + "end\n"; }

bool AppendCallRecord(const std::string& path, std::string_view block) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (!fd.IsValid()) return false;
  // Succeeds only when the whole block went out in this single write; a partial write returns
  // false.
  return ::write(fd.Get(), block.data(), block.size()) == static_cast<ssize_t>(block.size());
}

std::vector<RecordedCall> ReadCallRecords(const std::string& path) {
  std::vector<RecordedCall> calls;
  std::ifstream in(path, std::ios::binary);
  std::optional<RecordedCall> current;
  bool current_valid = true;
  std::string line;
  // Lines before the first call line are skipped, a new call line drops any block not yet ended,
  // and a block still open at end of file is never added.
  while (std::getline(in, line)) {
    if (line.starts_with("call ")) {
      current = RecordedCall{UnescapeField(std::string_view(line).substr(5)).value_or(""), {}};
      current_valid = true;
      continue;
    }
    if (!current) continue;
    if (line == "end") {
      if (current_valid) calls.push_back(std::move(*current));
      current.reset();
      continue;
    }
    // Splits at the first space only, so "arg a b" gives field "arg" with the unescaped value "a
    // b".
    const auto space = line.find(' ');
    if (space == std::string::npos) {
      current->fields.emplace_back(line, std::nullopt);
      continue;
    }
    auto value = UnescapeField(std::string_view(line).substr(space + 1));
    // A value that fails to unescape marks the whole call invalid, and the call is dropped when
    // its end line arrives.
    if (!value) current_valid = false;
    current->fields.emplace_back(line.substr(0, space), std::move(value));
  }
  return calls;
}

}  // namespace selvane::platform::testing
