// Encrypts a folder of many small files through the job window's batch run
// (headless user interface, one recipient) and copies the same folder with
// cp -r, then prints the time of each and their ratio. The run's closing
// pause (the progress stays in view for two seconds) is left out through the
// window's clock, since it is a fixed wait and not work.
//   batch_bench [files, default 10000] [KiB per file, default 4]
// BENCH_DIR picks the folder to work in (default $TMPDIR, else /tmp).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/job/encrypt_job_dialog.h"
#include "selvane/ui/headless.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using selvane::job::CEncryptJobDialog;

namespace {

int run(const std::vector<std::string>& argv) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Processor seconds (user and system) of this process or of its ended children.
double cpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// Wall and processor time of one measured step.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepFaster(const Timing& other) {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

void makeFiles(const fs::path& folder, int count, int kib) {
    std::mt19937_64 random(42);
    std::string block(static_cast<std::size_t>(kib) * 1024, '\0');
    for (int i = 0; i < count; ++i) {
        // A hundred files per sub-folder, as a real document tree would spread them.
        const fs::path dir = folder / ("d" + std::to_string(i / 100));
        if (i % 100 == 0) fs::create_directories(dir);
        for (auto& c : block) c = static_cast<char>(random());
        std::ofstream(dir / ("f" + std::to_string(i) + ".dat"), std::ios::binary) << block;
    }
}

Timing timeCopy(const fs::path& from, const fs::path& to, bool syncAfter) {
    fs::remove_all(to);
    run({"sync"});
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    if (run({"cp", "-r", from.string(), to.string()}) != 0) std::fprintf(stderr, "cp failed\n");
    if (syncAfter) run({"sync"});
    return {seconds(start), cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

Timing timeBatch(const fs::path& from, const fs::path& to, std::size_t& containers) {
    fs::remove_all(to);
    fs::create_directories(to);
    run({"sync"});
    selvane::addressbook::AddressBookStore store;
    selvane::addressbook::ContactRecord contact;
    selvane::addressbook::makeRecord(contact, "Ada", "Lovelace", "ada@example.org", "1a2b3c", "Office");
    store.AddContact(contact);

    selvane::ui::ScopedHeadlessUi ui;
    ui->inDialog("Selvane", [](selvane::ui::DialogDriver& d) {
        d.click(CEncryptJobDialog::kAddFolder);
        d.doubleClick(CEncryptJobDialog::kContacts, 0);
        d.click(CEncryptJobDialog::kSelectOutput);
        d.click(CEncryptJobDialog::kBrowse);
        d.click(CEncryptJobDialog::kEncrypt);
        d.click(CEncryptJobDialog::kExit);
    });
    ui->chooseFolder(from.string()).chooseFolder(to.string());
    selvane::job::JobWindowServices services;
    std::int64_t tick = 0;
    services.clock = [&tick] { return tick++; };
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    selvane::job::RunEncryptJobWindow(store, "Selvane", services);
    const Timing elapsed{seconds(start), cpuSeconds(RUSAGE_SELF) - cpuBefore};
    containers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file() && entry.path().extension() == ".qrn") ++containers;
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int kib = argc > 2 ? std::atoi(argv[2]) : 4;
    const char* base = std::getenv("BENCH_DIR");
    if (base == nullptr) base = std::getenv("TMPDIR");
    const fs::path work = fs::path(base ? base : "/tmp") / ("selvane-batch-bench-" + std::to_string(::getpid()));
    const fs::path source = work / "source";
    std::printf("input: %d files of %d KiB in %s\n", files, kib, source.c_str());
    makeFiles(source, files, kib);

    // Fastest of two runs each, to damp the noise of a shared machine.
    Timing copy, copySync, batch;
    std::size_t containers = 0;
    for (int round = 0; round < 2; ++round) {
        copy.keepFaster(timeCopy(source, work / "copy", false));
        copySync.keepFaster(timeCopy(source, work / "copy", true));
        batch.keepFaster(timeBatch(source, work / "out", containers));
    }
    fs::remove_all(work);
    if (containers != static_cast<std::size_t>(files)) {
        std::fprintf(stderr, "expected %d containers, found %zu\n", files, containers);
        return 1;
    }
    std::printf("                  wall s    cpu s\n");
    std::printf("cp -r:          %8.3f %8.3f\n", copy.wall, copy.cpu);
    std::printf("cp -r; sync:    %8.3f %8.3f\n", copySync.wall, copySync.cpu);
    std::printf("batch run:      %8.3f %8.3f  (%zu containers, each written durably)\n", batch.wall, batch.cpu,
                containers);
    std::printf("ratio batch / cp -r:        wall %.2f  cpu %.2f\n", batch.wall / copy.wall, batch.cpu / copy.cpu);
    std::printf("ratio batch / cp -r; sync:  wall %.2f\n", batch.wall / copySync.wall);
    return 0;
}
