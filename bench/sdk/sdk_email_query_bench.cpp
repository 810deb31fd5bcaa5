// GetContactInfosFromEmail over a large address book, against `grep -ic` for
// the same address over the same file (the cost of one pass over the text).
#include <cstdio>
#include <fstream>
#include <string>

#include "Selvane_API.h"
#include "bench_timing.h"

namespace {

constexpr int kLines = 100000;
constexpr int kRuns = 15;
const char* const kKey = "Person999999@Example.ORG";

void writeBook(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
        // Every 10,000th line shares the searched address (ten records match).
        const int person = (i % 10000 == 7) ? 999999 : i;
        out << "\nFirst" << i << ",Last" << i << ",person" << person << "@example.org," << std::hex << (i + 0x1000)
            << std::dec << ",Office";
    }
}

std::size_t queryOnce(const std::string& book) {
    const auto* found = GetContactInfosFromEmail(kKey, book.c_str(), nullptr);
    if (found == nullptr) {
        std::fprintf(stderr, "query failed\n");
        std::exit(1);
    }
    const std::size_t count = found->size();
    for (auto* contact : *found) {
        std::free(contact->firstName);
        std::free(contact->lastName);
        std::free(contact->email);
        std::free(contact->computerId);
        std::free(contact->location);
        delete contact;
    }
    delete found;
    return count;
}

}  // namespace

int main() {
    using namespace selvane::bench;
    ScratchFolder folder;
    const auto book = (folder.path() / "AddressBook.QRNA").string();
    writeBook(book);
    if (queryOnce(book) != 10) {
        std::fprintf(stderr, "expected ten matching records\n");
        return 1;
    }
    const double ours = bestSecondsOf(kRuns, [&] { queryOnce(book); });
    const double grep = bestSecondsOf(kRuns, [&] {
        if (runQuietly({"grep", "-ic", kKey, book}) != 0) std::exit(1);
    });
    printRatio("GetContactInfosFromEmail, " + std::to_string(kLines) + " lines", ours, "grep -ic", grep, 2.0);
    return 0;
}
