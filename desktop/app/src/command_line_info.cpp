#include "selvane/app/command_line_info.h"

#include <string_view>

namespace selvane::app {

void CSelvaneCommandLineInfo::ParseParam(const char* parameter) {
    std::string_view text = parameter != nullptr ? parameter : "";
    // A leading "-" marks a flag; it reaches the collector without it and is
    // joined like any other parameter. "/" starts a path here, never a flag.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (count_ > 0) text_ += ' ';
    text_ += text;
    ++count_;
}

void CSelvaneCommandLineInfo::ParseCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) ParseParam(argv[i]);
}

}  // namespace selvane::app
