#include <gtest/gtest.h>

#include "selvane/ui/ui.h"

namespace selvane::ui {
namespace {

struct FilterCase {
    const char* text;
    std::vector<FileFilter> expected;
};

TEST(ParseFilterString, TableOfForms) {
    const FilterCase cases[] = {
        {"Adobe Acrobat (*.pdf)|*.pdf|Microsoft Word (*.doc)|*.doc|Image (*.jpg)|*.jpg|Application (*.exe)|*.exe|"
         "All Files (*.*)|*.*||",
         {{"Adobe Acrobat (*.pdf)", {"*.pdf"}},
          {"Microsoft Word (*.doc)", {"*.doc"}},
          {"Image (*.jpg)", {"*.jpg"}},
          {"Application (*.exe)", {"*.exe"}},
          {"All Files (*.*)", {"*.*"}}}},
        {"QRN AddressBook Files (*.QRNA,*.txt)|*.QRNA;*.txt||",
         {{"QRN AddressBook Files (*.QRNA,*.txt)", {"*.QRNA", "*.txt"}}}},
        // Without the closing bars, and with blanks around patterns.
        {"Text|*.txt ; *.text", {{"Text", {"*.txt", "*.text"}}}},
        // Anything after the "||" end marker is ignored.
        {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},
        // A description without patterns at the end is dropped; an empty pattern list stays.
        {"A|*.a|Lonely", {{"A", {"*.a"}}}},
        {"Empty||", {{"Empty", {}}}},
        {"", {}},
        {"||", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFilterString(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace selvane::ui
