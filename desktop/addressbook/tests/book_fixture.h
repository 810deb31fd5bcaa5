// Temporary folders and files for address-book tests, and the shorthand to
// build records and book contents.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::addressbook::testing {

// Builds a record through makeRecord; a rejected value fails the test without stopping it and
// names the contact, and the record is still returned.
inline ContactRecord contact(std::string_view first, std::string_view last, std::string_view email,
                             std::string_view id, std::string_view location) {
    ContactRecord record;
    EXPECT_TRUE(makeRecord(record, first, last, email, id, location)) << first << " " << last;
    return record;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, std::string_view content) {
    // Replaces any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A book as the program writes it: a line break before every record line.
inline std::string bookOf(const std::vector<std::string>& lines) {
    std::string content;
    // Example: {"a", "b"} gives "\na\nb".
    for (const auto& line : lines) content += "\n" + line;
    return content;
}

class TempFolder {
public:
    const std::filesystem::path& path() const { return path_; }
    // Only forms the path; nothing is created.
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    platform::testing::ScratchFolder folder_;
    // Declared after folder_, so folder_ is built before path_ is taken from it.
    std::filesystem::path path_{folder_.path()};
};

inline std::vector<std::string> firstNames(const AddressBookStore& store) {
    std::vector<std::string> names;
    // Names come in the store's order.
    for (const auto& c : store.contacts()) names.push_back(c.firstName.str());
    return names;
}

}  // namespace selvane::addressbook::testing
