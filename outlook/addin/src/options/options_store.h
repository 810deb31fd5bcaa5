// The add-in's options in the current user's registry: the saved defaults and
// warning switches, and the user's own contact details shared with the
// desktop program and the companion.
#pragma once

#include <string_view>

#include "options/options_record.h"

namespace selvane::mailward {

inline constexpr std::string_view kDefaultsKey = "Quorrin\\OutlookSettings\\Defaults";
inline constexpr std::string_view kContactInfoKey = "Quorrin\\OutlookSettings\\ContactInfo";

// Results of ReadDefaults.
inline constexpr int kDefaultsRead = 1;
inline constexpr int kDefaultsWrittenFresh = 2;
inline constexpr int kDefaultsWriteFailed = -2;

// Reads the saved defaults. A missing key (or a missing DefaultEncrypt) puts
// the built-in values into the record and stores them.
int ReadDefaults(OptionsRecord& record);
// 1 on success, -1 when the key or a value cannot be written.
int WriteDefaults(const OptionsRecord& record);

void WriteShowEncryptWarning(int value);
void WriteShowWordWarning(int value);

void ReadContactSettings(OptionsRecord& record);
// 1 on success, -1 when the contact key (or a value) cannot be written.
int WriteContactSettings(const OptionsRecord& record);

// A stored flag is on only for these exact spellings.
bool IsTrueText(std::string_view text);

}  // namespace selvane::mailward
