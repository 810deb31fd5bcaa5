// Passwords held in strings: zeroed in place before the memory is freed or
// reused, so that they do not linger where a later reader could find them.
#pragma once

#include <string>

namespace selvane::engine {

// Overwrites every character with zero, then empties the string.
void wipeText(std::string& text);

// Wipes a string when the scope ends, whichever way it is left.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(text) {}
    ~WipeOnExit() { wipeText(text_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& text_;
};

}  // namespace selvane::engine
