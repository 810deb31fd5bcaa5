#include "selvane/addressbook/book_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "selvane/platform/atomic_file.h"

namespace selvane::addressbook {
namespace {

constexpr mode_t kNewBookMode = 0644;

// The file a write lands on: a link is followed so that the book it names is
// replaced, not the link.
std::string writeTarget(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto resolved = std::filesystem::canonical(path, error);
        if (!error) return resolved.string();
    }
    return path;
}

// A book the user marked read-only stays unchanged even for a user (root)
// whom the permission bits do not stop.
bool markedReadOnly(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return !S_ISDIR(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::optional<std::string> readWhole(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

}  // namespace

BookWrite replaceBookFile(const std::string& path, std::string_view content) {
    const std::string target = writeTarget(path);
    if (markedReadOnly(target)) return BookWrite::CannotOpen;
    platform::AtomicFileWriter writer(target, kNewBookMode);
    if (!writer.Open()) return BookWrite::CannotOpen;
    if (!writer.Write(content) || !writer.Commit()) return BookWrite::WriteFailed;
    return BookWrite::Done;
}

BookWrite appendToBookFile(const std::string& path, std::string_view addition) {
    const std::string target = writeTarget(path);
    if (markedReadOnly(target)) return BookWrite::CannotOpen;
    auto content = readWhole(target);
    if (!content) return BookWrite::CannotOpen;
    content->append(addition);
    return replaceBookFile(target, *content);
}

}  // namespace selvane::addressbook
