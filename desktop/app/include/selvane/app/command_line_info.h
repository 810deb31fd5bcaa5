// The program's command line: every parameter joined in order by single
// blanks, so that a path with blanks given without quotes comes back whole.
// No parameter is a switch.
#pragma once

#include <string>

namespace selvane::app {

class CSelvaneCommandLineInfo {
public:
    // Takes each parameter after the program name.
    void ParseParam(const char* parameter);
    void ParseCommandLine(int argc, char** argv);

    const std::string& argumentText() const { return text_; }
    int argumentCount() const { return count_; }
    bool hasDocument() const { return count_ >= 1 && !text_.empty(); }

private:
    std::string text_;
    int count_ = 0;
};

}  // namespace selvane::app
