// Runs the blank-separated conversion on a file holding arbitrary bytes and
// checks that it either leaves the file byte for byte or writes lines without
// blanks, and leaves no stray file beside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "selvane/addressbook/blank_conversion.h"
#include "selvane/record/line_reader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// One folder for the whole run, removed when the process ends.
struct WorkFolder {
    WorkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "selvane-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& workFolder() {
    static const WorkFolder folder;
    return folder.path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string path = (workFolder() / "Book.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;

    const int result = selvane::addressbook::ConvertBlankSeparatedBook(path);
    const std::string after = readAll(path);
    check(result == 1 || result == -1);
    if (result == -1) {
        check(after == original);
    } else {
        std::istringstream in(after);
        selvane::record::forEachLine(in, [](std::string_view line) {
            check(line.find_first_of(" \t") == std::string_view::npos);
        });
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(workFolder())) ++entries;
    check(entries == 1);
    std::filesystem::remove(path);
    return 0;
}
