// Whole-file writes of an address book. Every change, appends included, builds
// the complete new content and replaces the file atomically, so a failed or
// interrupted write leaves the previous file whole.
#pragma once

#include <string>
#include <string_view>

namespace selvane::addressbook {

enum class BookWrite {
    Done,
    // The file could not be opened for the change: its folder is missing or not
    // writable, it is marked read-only, or (for an append) its content cannot be read.
    CannotOpen,
    // Writing, flushing or renaming the new content failed; the old file is untouched.
    WriteFailed,
};

BookWrite replaceBookFile(const std::string& path, std::string_view content);

// Adds text at the end of the file, creating it when missing.
BookWrite appendToBookFile(const std::string& path, std::string_view addition);

}  // namespace selvane::addressbook
