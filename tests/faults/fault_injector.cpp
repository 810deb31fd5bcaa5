// An LD_PRELOAD library that makes file-system calls on paths under one folder
// fail the way a full or broken disk, a read-only folder or a killed process
// would. It is driven by environment variables, so the same library serves the
// real programs and, linked in, the in-process tests:
//
//   SELVANE_FAULT_DIR    only calls on paths under this folder are touched
//   SELVANE_FAULT_OP     write | fsync | create | rename: which call fails
//                        (write covers write/pwrite/writev; fsync also
//                        fdatasync and syncfs; create is open with O_CREAT
//                        of a new file, mkdir and mkdtemp)
//   SELVANE_FAULT_ERROR  ENOSPC, EIO, EACCES, EROFS, or KILL (the process
//                        gets SIGKILL; at a write, after half of the bytes
//                        reached the file)
//   SELVANE_FAULT_SKIP   matching calls to let through first (default 0)
//   SELVANE_FAULT_LOG    a file that gets one line per injected fault
//
// Once a fault fired, every later matching call fails the same way, as a
// full disk stays full.
#include "fault_injector.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

enum class Op { None, Write, Fsync, Create, Rename };

struct Plan {
    Op op = Op::None;
    int error = 0;  // 0 with kill set
    bool kill = false;
    long skip = 0;
    char folder[PATH_MAX] = {};
    size_t folderLength = 0;
    char log[PATH_MAX] = {};
};

Plan plan;
std::atomic<long> seen{0};
std::atomic<long> fired{0};

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

Op opNamed(const char* text) {
    if (text == nullptr) return Op::None;
    if (strcmp(text, "write") == 0) return Op::Write;
    if (strcmp(text, "fsync") == 0) return Op::Fsync;
    if (strcmp(text, "create") == 0) return Op::Create;
    if (strcmp(text, "rename") == 0) return Op::Rename;
    return Op::None;
}

int errorNamed(const char* text, bool* kill) {
    *kill = false;
    if (text == nullptr) return 0;
    if (strcmp(text, "ENOSPC") == 0) return ENOSPC;
    if (strcmp(text, "EIO") == 0) return EIO;
    if (strcmp(text, "EACCES") == 0) return EACCES;
    if (strcmp(text, "EROFS") == 0) return EROFS;
    if (strcmp(text, "EDQUOT") == 0) return EDQUOT;
    if (strcmp(text, "KILL") == 0) {
        *kill = true;
        return 0;
    }
    return 0;
}

// Raw system calls for the injector's own bookkeeping, so it never counts itself.
void appendLog(const char* what, const char* path) {
    if (plan.log[0] == '\0') return;
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, plan.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (fd < 0) return;
    char line[PATH_MAX + 64];
    const int size = snprintf(line, sizeof line, "%s %s\n", what, path);
    if (size > 0) ::syscall(SYS_write, fd, line, static_cast<size_t>(size) < sizeof line ? size : sizeof line - 1);
    ::syscall(SYS_close, fd);
}

bool underFolder(const char* path) {
    if (plan.folderLength == 0 || path == nullptr) return false;
    if (strncmp(path, plan.folder, plan.folderLength) != 0) return false;
    const char after = path[plan.folderLength];
    return after == '\0' || after == '/' || plan.folder[plan.folderLength - 1] == '/';
}

// The absolute form of a path as given (relative ones against the working folder).
bool absolutePath(int dirFd, const char* path, char* out) {
    if (path == nullptr) return false;
    if (path[0] == '/') {
        const int length = snprintf(out, PATH_MAX, "%s", path);
        return length > 0 && length < PATH_MAX;
    }
    char base[PATH_MAX];
    if (dirFd == AT_FDCWD) {
        if (::syscall(SYS_getcwd, base, sizeof base) < 0) return false;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        const ssize_t n = ::readlink(link, base, sizeof base - 1);
        if (n < 0) return false;
        base[n] = '\0';
    }
    const int length = snprintf(out, PATH_MAX, "%s/%s", base, path);
    return length > 0 && length < PATH_MAX;
}

bool fdPath(int fd, char* out) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, out, PATH_MAX - 1);
    if (n < 0) return false;
    out[n] = '\0';
    return true;
}

// Whether this call is the one (or after the one) that fails.
bool strikes(Op op, const char* path) {
    if (plan.op != op || !underFolder(path)) return false;
    if (fired.load() > 0) return true;
    if (seen.fetch_add(1) < plan.skip) return false;
    fired.fetch_add(1);
    return true;
}

bool strikesFd(Op op, int fd) {
    if (plan.op != op) return false;
    char path[PATH_MAX];
    return fdPath(fd, path) && strikes(op, path);
}

bool strikesAt(Op op, int dirFd, const char* path) {
    if (plan.op != op) return false;
    char full[PATH_MAX];
    return absolutePath(dirFd, path, full) && strikes(op, full);
}

[[noreturn]] void die(const char* what, const char* path) {
    appendLog(what, path);
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

int failWith(const char* what, const char* path) {
    if (plan.kill) die(what, path);
    appendLog(what, path);
    errno = plan.error;
    return -1;
}

int failFd(const char* what, int fd) {
    char path[PATH_MAX] = "?";
    fdPath(fd, path);
    return failWith(what, path);
}

bool createsFile(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

void loadPlan() {
    Plan fresh;
    fresh.op = opNamed(getenv("SELVANE_FAULT_OP"));
    fresh.error = errorNamed(getenv("SELVANE_FAULT_ERROR"), &fresh.kill);
    if (const char* skip = getenv("SELVANE_FAULT_SKIP")) fresh.skip = strtol(skip, nullptr, 10);
    if (const char* folder = getenv("SELVANE_FAULT_DIR")) {
        snprintf(fresh.folder, sizeof fresh.folder, "%s", folder);
        fresh.folderLength = strlen(fresh.folder);
    }
    if (const char* log = getenv("SELVANE_FAULT_LOG")) snprintf(fresh.log, sizeof fresh.log, "%s", log);
    if (fresh.error == 0 && !fresh.kill) fresh.op = Op::None;
    plan = fresh;
    seen = 0;
    fired = 0;
}

__attribute__((constructor)) void loadPlanAtStart() { loadPlan(); }

// Opening an existing file with O_CREAT, or making a folder that is there
// already, creates nothing: a read-only folder does not refuse it.
bool exists(int dirFd, const char* path) {
    struct stat info;
    return ::fstatat(dirFd, path, &info, 0) == 0;
}

int openWith(int dirFd, const char* path, int flags, mode_t mode) {
    if (plan.op == Op::Create && createsFile(flags) && ((flags & O_EXCL) != 0 || !exists(dirFd, path)) &&
        strikesAt(Op::Create, dirFd, path)) {
        char full[PATH_MAX] = "?";
        absolutePath(dirFd, path, full);
        return failWith("create", full);
    }
    static auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirFd, path, flags, mode);
}

mode_t modeArgument(int flags, va_list args) {
    return createsFile(flags) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

void selvane_faults_reload(void) { loadPlan(); }
long selvane_faults_fired(void) { return fired.load(); }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openWith(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openWith(AT_FDCWD, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openWith(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openWith(dirFd, path, flags, mode);
}

int creat(const char* path, mode_t mode) { return openWith(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

int mkdir(const char* path, mode_t mode) {
    if (plan.op == Op::Create && !exists(AT_FDCWD, path) && strikesAt(Op::Create, AT_FDCWD, path)) {
        char full[PATH_MAX] = "?";
        absolutePath(AT_FDCWD, path, full);
        return failWith("mkdir", full);
    }
    static auto real = next<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

char* mkdtemp(char* pattern) {
    if (strikesAt(Op::Create, AT_FDCWD, pattern)) {
        char full[PATH_MAX] = "?";
        absolutePath(AT_FDCWD, pattern, full);
        failWith("mkdtemp", full);
        return nullptr;
    }
    static auto real = next<char* (*)(char*)>("mkdtemp");
    return real(pattern);
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (size > 0 && strikesFd(Op::Write, fd)) {
        // A killed writer leaves what it already wrote in the file.
        if (plan.kill && size > 1) real(fd, data, size / 2);
        return failFd("write", fd);
    }
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (size > 0 && strikesFd(Op::Write, fd)) {
        if (plan.kill && size > 1) real(fd, data, size / 2, offset);
        return failFd("pwrite", fd);
    }
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) { return pwrite(fd, data, size, offset); }

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (strikesFd(Op::Write, fd)) return failFd("writev", fd);
    static auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return real(fd, parts, count);
}

int fsync(int fd) {
    if (strikesFd(Op::Fsync, fd)) return failFd("fsync", fd);
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    if (strikesFd(Op::Fsync, fd)) return failFd("fdatasync", fd);
    static auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

// A flush of the whole file system holding the descriptor's file or folder.
int syncfs(int fd) {
    if (strikesFd(Op::Fsync, fd)) return failFd("syncfs", fd);
    static auto real = next<int (*)(int)>("syncfs");
    return real(fd);
}

int rename(const char* from, const char* to) {
    if (strikesAt(Op::Rename, AT_FDCWD, to)) {
        char full[PATH_MAX] = "?";
        absolutePath(AT_FDCWD, to, full);
        return failWith("rename", full);
    }
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (strikesAt(Op::Rename, toDir, to)) {
        char full[PATH_MAX] = "?";
        absolutePath(toDir, to, full);
        return failWith("rename", full);
    }
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

}  // extern "C"
