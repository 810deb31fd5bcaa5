#include "selvane/record/line_reader.h"

#include <cstring>
#include <string>
#include <vector>

namespace selvane::record {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// Drops the CR of a CR LF line end and skips empty lines.
bool deliver(std::string_view line, const std::function<bool(std::string_view)>& visit) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return true;
    return visit(line);
}

}  // namespace

bool forEachLineUntil(std::istream& in, const std::function<bool(std::string_view)>& visit) {
    std::vector<char> buffer(kChunkSize);
    std::string pending;  // the start of a line that runs past the chunk read so far
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        const char* cursor = buffer.data();
        const char* const end = buffer.data() + got;
        while (cursor < end) {
            const auto* lineEnd =
                static_cast<const char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
            if (lineEnd == nullptr) {
                pending.append(cursor, end);
                break;
            }
            bool keepGoing = true;
            if (pending.empty()) {
                keepGoing = deliver(std::string_view(cursor, static_cast<std::size_t>(lineEnd - cursor)), visit);
            } else {
                pending.append(cursor, lineEnd);
                keepGoing = deliver(pending, visit);
                pending.clear();
            }
            if (!keepGoing) return true;
            cursor = lineEnd + 1;
        }
    }
    if (in.bad()) return false;
    if (!pending.empty()) deliver(pending, visit);
    return true;
}

}  // namespace selvane::record
