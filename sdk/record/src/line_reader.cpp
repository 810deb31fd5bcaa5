#include "selvane/record/line_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "caseless_finder.h"

namespace selvane::record {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

using BlockVisitor = std::function<bool(std::string_view)>;

// Bytes read but not yet handed over, in one buffer that is reused (and grown
// only for a line longer than what it holds) without being cleared first.
class ReadWindow {
public:
    // Room for `count` more bytes after the kept ones.
    char* reserveTail(std::size_t count) {
        if (capacity_ - used_ < count) {
            const std::size_t grown = std::max(capacity_ * 2, used_ + count);
            auto bigger = std::make_unique_for_overwrite<char[]>(grown);
            if (used_ != 0) std::memcpy(bigger.get(), bytes_.get(), used_);
            bytes_ = std::move(bigger);
            capacity_ = grown;
        }
        return bytes_.get() + used_;
    }
    void commit(std::size_t count) { used_ += count; }
    // Drops the first `count` bytes, keeping the rest at the front.
    void consume(std::size_t count) {
        std::memmove(bytes_.get(), bytes_.get() + count, used_ - count);
        used_ -= count;
    }
    std::string_view view() const { return {bytes_.get(), used_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// Reads the input in chunks and hands over blocks of whole lines: every block
// but the last ends with a line feed; the last holds whatever follows the
// final line feed. A line longer than a chunk makes the block grow until the
// line is complete. Returns false when the stream failed while reading.
bool forEachBlockOfLines(std::istream& in, const BlockVisitor& visit) {
    ReadWindow window;
    while (in) {
        char* tail = window.reserveTail(kChunkSize);
        in.read(tail, static_cast<std::streamsize>(kChunkSize));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        window.commit(got);
        // Only the new bytes can hold the block's last line feed.
        const auto* lastBreak = static_cast<const char*>(memrchr(tail, '\n', got));
        if (lastBreak == nullptr) continue;
        const auto blockSize = static_cast<std::size_t>(lastBreak - window.view().data()) + 1;
        if (!visit(window.view().substr(0, blockSize))) return true;
        window.consume(blockSize);
    }
    if (in.bad()) return false;
    if (!window.view().empty()) visit(window.view());
    return true;
}

// Drops the CR of a CR LF line end (or of a CR that ends the input).
std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The line of `block` that holds offset `at`, without its line feed.
std::string_view lineAround(std::string_view block, std::size_t at) {
    const std::size_t start = at == 0 ? 0 : block.rfind('\n', at - 1) + 1;  // npos + 1 == 0
    const std::size_t end = block.find('\n', at);
    return block.substr(start, (end == std::string_view::npos ? block.size() : end) - start);
}

}  // namespace

bool forEachLineUntil(std::istream& in, const std::function<bool(std::string_view)>& visit) {
    return forEachBlockOfLines(in, [&](std::string_view block) {
        const char* cursor = block.data();
        const char* const end = cursor + block.size();
        while (cursor < end) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
            if (lineEnd == nullptr) lineEnd = end;
            const auto line = withoutLineEnd(std::string_view(cursor, static_cast<std::size_t>(lineEnd - cursor)));
            if (!line.empty() && !visit(line)) return false;
            cursor = lineEnd + 1;
        }
        return true;
    });
}

bool forEachLineContainingIgnoringCase(std::istream& in, std::string_view needle,
                                       const std::function<bool(std::string_view)>& visit) {
    const CaselessFinder finder(needle);
    return forEachBlockOfLines(in, [&](std::string_view block) {
        std::size_t from = 0;
        while (from < block.size()) {
            const std::size_t hit = finder.find(block, from);
            if (hit == std::string_view::npos) break;
            const std::string_view raw = lineAround(block, hit);
            const auto line = withoutLineEnd(raw);
            // A needle that crosses a line end is in no line.
            if (!line.empty() && finder.find(line) != std::string_view::npos && !visit(line)) return false;
            from = static_cast<std::size_t>(raw.data() - block.data()) + raw.size() + 1;
        }
        return true;
    });
}

}  // namespace selvane::record
