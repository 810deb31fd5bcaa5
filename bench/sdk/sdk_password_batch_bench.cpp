// A batch of small files encrypted with one password, against the same batch
// encrypted for one Computer ID without a password: the password's key
// derivation must be paid once per process, not once per file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "bench_timing.h"

namespace {

constexpr int kFiles = 1000;

std::vector<std::string> writeSmallFiles(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        const auto path = folder / ("document" + std::to_string(i) + ".txt");
        std::ofstream(path) << "small document number " << i << " with a few lines of text\n";
        paths.push_back(path.string());
    }
    return paths;
}

void encryptAll(const std::vector<std::string>& paths, const char** ids, int count, const char* password) {
    for (const auto& path : paths) {
        const std::string container = path + ".qrn";
        if (SelvEncryptFile(path.c_str(), container.c_str(), 0, ids, count, password, nullptr) != 0) {
            std::fprintf(stderr, "encryption of %s failed\n", path.c_str());
            std::exit(1);
        }
    }
}

}  // namespace

int main() {
    using namespace selvane::bench;
    ScratchFolder folder;
    const auto paths = writeSmallFiles(folder.path());
    char id[16];
    std::snprintf(id, sizeof id, "%x", GetHostID(nullptr));
    const char* ids[] = {id};

    // Runs alternate so that a drift in the machine's load hits both sides.
    // The first password run pays the one key derivation of the process; that
    // cost is part of what a batch costs, so it counts.
    const char* const password = "one password for the batch";
    const double forComputer1 = secondsOf([&] { encryptAll(paths, ids, 1, nullptr); });
    const double passwordCold = secondsOf([&] { encryptAll(paths, nullptr, 0, password); });
    const double passwordWarm = secondsOf([&] { encryptAll(paths, nullptr, 0, password); });
    const double forComputer2 = secondsOf([&] { encryptAll(paths, ids, 1, nullptr); });
    const double forComputer = (forComputer1 + forComputer2) / 2;
    const std::string files = std::to_string(kFiles) + " files";
    printRatio(files + ", one password (first batch of the process)", passwordCold,
               "one Computer ID, no password", forComputer, 1.5);
    printRatio(files + ", one password (key already derived)", passwordWarm, "one Computer ID, no password",
               forComputer, 1.5);
    return 0;
}
