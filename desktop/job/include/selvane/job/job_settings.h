// What one encryption job asks for, read from the job window when it runs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::job {

enum class PasswordMode {
    None,                // no password: the containers open for the listed computers
    WithComputerIds,     // the password and the listed computers
    PasswordOnly,        // the password alone: no Computer-ID list is passed
};

struct JobSettings {
    // Full paths of files, or of folders ending with "/", in list order.
    std::vector<std::string> inputs;
    bool includeSubfolders = true;
    bool deleteOriginals = false;
    // "" (containers beside their files) or a folder ending with "/".
    std::string outputFolder;
    PasswordMode passwordMode = PasswordMode::None;
    std::string password;  // blanks trimmed at both ends
    int days = 0;          // > 0 access period in days; 0 no time limit
};

// The "Days Valid For" entries in list order, with the days each stands for.
struct DaysEntry {
    std::string_view text;
    int days;
};
inline constexpr std::array<DaysEntry, 16> kDaysValidFor = {{
    {"1 Day", 1},     {"2 Days", 2},     {"3 Days", 3},     {"4 Days", 4},
    {"5 Days", 5},    {"6 Days", 6},     {"7 Days", 7},     {"10 Days", 10},
    {"15 Days", 15},  {"30 Days", 30},   {"60 Days", 60},   {"90 Days", 90},
    {"120 Days", 120}, {"180 Days", 180}, {"365 Days", 365}, {"Perpetual", 0},
}};

}  // namespace selvane::job
