// Decrypted message bodies turned into rich text: any bytes either convert
// into a complete document or come back unchanged, and the result reads back
// as text without faults.
#include <cstdlib>
#include <string>

#include "selvane/mapi/rtf_text.h"
#include "selvane/rtf/html_to_rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int codePage = size > 0 && (data[0] & 1) != 0 ? 65001 : 1252;
    std::string output;
    const int result = selvane::rtf::ConvertHtmlToRtf(input, codePage, output);
    if (result == 0) {
        if (output != input) {
            std::abort();
        }
        return 0;
    }
    if (result != 1 || output.rfind("{\\rtf1\\ansi\\ansicpg", 0) != 0 || output.back() != '}') {
        std::abort();
    }
    (void)selvane::mapi::rtf::plainTextOf(output);
    return 0;
}
