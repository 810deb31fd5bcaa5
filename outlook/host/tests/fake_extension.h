// Access from a test to the fake extension library the host loads.
#pragma once

#include <dlfcn.h>

#include <sstream>
#include <string>
#include <vector>

namespace selvane::outlook::host::testing {

class FakeExtension {
public:
    // RTLD_NODELETE keeps the library mapped after any dlclose, so its log and settings persist.
    // dlopen of a path already loaded returns the same library, so this object sees the copy the
    // host opens from that path. The log and settings are cleared on construction and again in the
    // destructor.
    FakeExtension() : library_(::dlopen(FAKE_EXTENSION_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        if (library_ != nullptr) {
            log_ = reinterpret_cast<const char* (*)()>(::dlsym(library_, "FakeExtensionLog"));
            reset_ = reinterpret_cast<void (*)()>(::dlsym(library_, "FakeExtensionReset"));
            set_ = reinterpret_cast<void (*)(const char*, long)>(::dlsym(library_, "FakeExtensionSet"));
        }
        if (reset_ != nullptr) reset_();
    }
    ~FakeExtension() {
        if (reset_ != nullptr) reset_();
    }
    // True only when all three exports were found; set and log call through them without checks.
    bool loaded() const { return log_ != nullptr && reset_ != nullptr && set_ != nullptr; }
    static const char* path() { return FAKE_EXTENSION_PATH; }
    void set(const std::string& key, long value = 1) { set_(key.c_str(), value); }
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        std::istringstream in(log_());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    void* library_;
    const char* (*log_)() = nullptr;
    void (*reset_)() = nullptr;
    void (*set_)(const char*, long) = nullptr;
};

}  // namespace selvane::outlook::host::testing
