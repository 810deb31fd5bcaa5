// The encryption engine: documents to containers and back, container listing,
// and this computer's Computer ID. Every operation returns a result code; none
// throws. Containers are written atomically (temporary file beside the output,
// renamed into place when complete).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace selvane::engine {

// Result codes. 0, 2, 14, 18, 19, 25 and 26 are the codes callers tell apart;
// the others are the engine's own (callers treat them as "not for this
// computer and/or password, or failed").
enum Result : int {
    kOk = 0,
    kBadArguments = -1,
    kNoEntries = 2,          // a container with no entries: treat as not encrypted
    kExpired = 14,           // the access period is over
    kWrongPassword = 18,
    kPasswordRequired = 19,
    kNotAContainer = 25,
    kForeignEntry = 26,      // listing only: an entry that is not a Computer-ID entry
    kNotForThisComputer = 30,
    kDamaged = 31,           // authentication failed: tampered, truncated or reordered
    kIoError = 32,           // input unreadable or output not writable
    kNoKeyHolder = 33,       // encryption asked for neither a Computer ID nor a password
    kUnsupported = 34,       // a format version or cipher this build does not know
};

// What to encrypt for. An empty password means none.
struct EncryptOptions {
    std::vector<std::string> computerIds;  // Computer ID texts as callers give them
    std::string password;
    int days = 0;                          // > 0: access period in days; <= 0: no limit
    // The document's original extension (".doc"), recorded in the header so that
    // the companion can give its decrypted copy the right type. When empty, the
    // file operations take it from the input path.
    std::string originalExtension;
};

// What a container's authenticated header says, filled by a decryption that
// returns kOk or kExpired (or from inspect(), which does not authenticate).
struct ContainerInfo {
    std::vector<std::string> computerIds;
    bool passwordRequired = false;
    bool hasPasswordOnlyEntry = false;
    std::string originalExtension;
    std::int64_t createdAt = 0;   // seconds since the epoch
    std::int64_t expiresAt = 0;   // seconds since the epoch; 0 = no limit
};

// The identity the decryption runs as: this computer by default; tests name another.
// Computer ID texts match without regard to letter case ("1A2b" opens for "1a2b").
struct DecryptOptions {
    std::string password;                   // empty: none given
    std::optional<std::string> hostIdText;  // default: hostIdText()
    std::optional<std::int64_t> now;        // default: the system clock
};

int encryptFile(const std::filesystem::path& in, const std::filesystem::path& out,
                const EncryptOptions& options);

// Containers of many encryptFile calls made durable together. Each waits, whole,
// under a hidden temporary name beside its destination; commit() flushes the file
// systems once, renames every container into place and flushes once more. Two
// flushes per group instead of two per file is what makes thousands of small
// files fast; nothing partial is ever at a destination. Containers not committed
// are removed when the group ends.
class OutputGroup {
public:
    struct Committed {
        std::filesystem::path destination;
        int code = kOk;  // kOk, or kIoError when it could not be made durable or put in place
    };

    OutputGroup() = default;
    ~OutputGroup();
    OutputGroup(const OutputGroup&) = delete;
    OutputGroup& operator=(const OutputGroup&) = delete;

    std::size_t size() const { return waiting_.size(); }
    std::uint64_t bytes() const { return bytes_; }
    bool waitsFor(const std::filesystem::path& destination) const;
    // Every waiting container, in the order added; the group is empty afterwards.
    std::vector<Committed> commit();

private:
    friend int encryptFile(const std::filesystem::path&, const std::filesystem::path&, const EncryptOptions&,
                           OutputGroup&);
    struct Waiting {
        std::filesystem::path temporary;
        std::filesystem::path destination;
        std::uint64_t device = 0;  // the file system it is on
    };
    void discardAll();

    std::vector<Waiting> waiting_;
    std::unordered_set<std::string> destinations_;
    std::uint64_t bytes_ = 0;
};

// As encryptFile, but the container waits in `group` until its commit().
int encryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const EncryptOptions& options,
                OutputGroup& group);
int decryptFile(const std::filesystem::path& in, const std::filesystem::path& out,
                const DecryptOptions& options, ContainerInfo* info = nullptr);

int encryptBuffer(std::span<const std::uint8_t> document, std::vector<std::uint8_t>& container,
                  const EncryptOptions& options);
int decryptBuffer(std::span<const std::uint8_t> container, std::vector<std::uint8_t>& document,
                  const DecryptOptions& options, ContainerInfo* info = nullptr);

// Lists the Computer-ID entries in order, with their texts as given at
// encryption: kOk, kForeignEntry (IDs still filled; a password-only container
// gives kForeignEntry and no IDs), kNoEntries, or kNotAContainer (also for an
// unreadable file); kUnsupported or kDamaged for a header this build cannot read.
int listComputerIds(const std::filesystem::path& container, std::vector<std::string>& ids);

// Reads the header without authenticating it (for display and routing only).
int inspect(const std::filesystem::path& container, ContainerInfo& info);
int inspectBuffer(std::span<const std::uint8_t> container, ContainerInfo& info);

// This computer's Computer ID: stable across runs, never 0. Derived from the
// machine id (/etc/machine-id, else /var/lib/dbus/machine-id, else a random id
// kept in $XDG_CONFIG_HOME/selvane/machine-id). SELVANE_MACHINE_ID_FILE names a
// file whose content replaces the machine id (created with a random id if
// missing), so that tests and scripts can act as another computer.
std::uint32_t hostId();
// hostId() written with "%x".
std::string hostIdText();
// The pure derivation behind hostId(), from the machine-id file's content.
std::uint32_t computerIdFromMachineId(std::string_view machineId);

}  // namespace selvane::engine
