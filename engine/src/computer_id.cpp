// This computer's Computer ID, derived from the machine id.
//
// Sources, first readable non-empty one wins:
//   1. the file named by SELVANE_MACHINE_ID_FILE (tests and scripts act as another
//      computer this way; if the file is missing, a random id is created in it;
//      if it can be neither read nor created, the sources below apply);
//   2. /etc/machine-id;
//   3. /var/lib/dbus/machine-id;
//   4. $XDG_CONFIG_HOME/selvane/machine-id (default ~/.config), created with a
//      random id on first use.
#include "atomic_output.h"
#include "byte_stream.h"
#include "crypto.h"
#include "selvane/engine/engine.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace selvane::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDerivationKey = "selvane computer id v1";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::optional<std::string> readMachineId(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content(4096, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    const std::string_view id = trimmed(content);
    if (id.empty()) return std::nullopt;
    return std::string(id);
}

std::string randomMachineId() {
    std::uint8_t raw[16];
    if (!detail::randomBytes(raw)) return {};
    std::string text;
    char hex[3];
    for (std::uint8_t b : raw) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    return text;
}

// Reads the id kept at `path`, creating it with a random id when there is none;
// nothing when it can be neither read nor created (an id that does not last is
// no Computer ID).
std::optional<std::string> keptMachineId(const fs::path& path) {
    if (auto existing = readMachineId(path)) return existing;
    const std::string fresh = randomMachineId();
    if (fresh.empty()) return std::nullopt;
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    detail::AtomicOutput out;
    if (out.open(path)) {
        const std::string line = fresh + "\n";
        detail::FdSink sink(out.fd());
        if (sink.write({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()})) out.commit();
    }
    // Another process may have won the race; its id is the one that stays.
    return readMachineId(path);
}

std::optional<fs::path> configMachineIdPath() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        return fs::path(config) / "selvane" / "machine-id";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".config" / "selvane" / "machine-id";
    return std::nullopt;
}

std::string machineId() {
    if (const char* override = std::getenv("SELVANE_MACHINE_ID_FILE"); override != nullptr && *override != '\0') {
        if (auto id = keptMachineId(override)) return *id;
    }
    for (const char* system : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
        if (auto id = readMachineId(system)) return *id;
    if (auto path = configMachineIdPath())
        if (auto id = keptMachineId(*path)) return *id;
    // Nowhere to keep an id: stable for this process at least.
    static const std::string processId = randomMachineId();
    return processId;
}

}  // namespace

std::uint32_t computerIdFromMachineId(std::string_view machineId) {
    const std::string_view id = trimmed(machineId);
    const detail::Mac mac = detail::hmacSha256(
        {reinterpret_cast<const std::uint8_t*>(kDerivationKey.data()), kDerivationKey.size()},
        {reinterpret_cast<const std::uint8_t*>(id.data()), id.size()});
    // The first non-zero 32-bit word; 0 is not a Computer ID.
    for (std::size_t at = 0; at + 4 <= mac.size(); at += 4) {
        const std::uint32_t word = (std::uint32_t{mac[at]} << 24) | (std::uint32_t{mac[at + 1]} << 16) |
                                   (std::uint32_t{mac[at + 2]} << 8) | mac[at + 3];
        if (word != 0) return word;
    }
    return 1;
}

std::uint32_t hostId() { return computerIdFromMachineId(machineId()); }

std::string hostIdText() {
    char text[16];
    std::snprintf(text, sizeof text, "%x", hostId());
    return text;
}

}  // namespace selvane::engine
