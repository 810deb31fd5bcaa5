// The UI script parser on arbitrary text: it either parses or reports a line,
// and every text it reads back through quoting comes out unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        selvane::ui::script::Script script = selvane::ui::script::parseScript(text);
        for (const auto& step : script.steps) {
            auto again = selvane::ui::script::parseScript("dialog " + selvane::ui::script::quote(step.text));
            if (again.steps.size() != 1 || again.steps[0].text != step.text) std::abort();
        }
    } catch (const selvane::ui::script::ParseError& error) {
        if (error.line() < 1) std::abort();
    }
    return 0;
}
