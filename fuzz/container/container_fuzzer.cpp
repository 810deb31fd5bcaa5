// Feeds arbitrary bytes to the container header parser and to decryption. The
// decryption runs as the first listed computer, so mutated containers get past
// the entry checks to the MAC and the payload; a password is tried only for
// salts already derived, so scrypt runs a handful of times per session.
#include "header.h"
#include "selvane/engine/engine.h"

#include <cstdlib>
#include <set>

namespace {

using namespace selvane::engine;

constexpr const char* kPassword = "open sesame";  // the password of the seed containers

bool allKindsKnown(const detail::Header& header) {
    for (const detail::Entry& entry : header.entries)
        if (!entry.is(detail::EntryKind::kComputerId) && !entry.is(detail::EntryKind::kPassword)) return false;
    return true;
}

bool cheapPassword(const detail::Header& header) {
    static std::set<detail::PasswordSalt> derived;
    // The seed containers were written with the earlier default.
    constexpr detail::ScryptParams kSeedParams{15, 8, 1};
    if (header.scrypt != detail::kScryptParams && header.scrypt != kSeedParams) return false;
    if (derived.count(header.passwordSalt) != 0) return true;
    if (derived.size() >= 4) return false;
    derived.insert(header.passwordSalt);
    return true;
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    detail::ReadHeader read;
    const int parsed = detail::parseHeader(input, read);
    ContainerInfo info;
    check(inspectBuffer(input, info) == parsed);
    if (parsed == kOk && allKindsKnown(read.header)) check(detail::encodeHeader(read.header) == read.macedBytes);

    DecryptOptions options;
    options.now = 1798761600;
    options.hostIdText = info.computerIds.empty() ? "0" : info.computerIds.front();
    if (parsed == kOk && cheapPassword(read.header)) options.password = kPassword;

    std::vector<std::uint8_t> document{0x42};
    const int opened = decryptBuffer(input, document, options, &info);
    if (opened != kOk) check(document == std::vector<std::uint8_t>{0x42});
    if (parsed != kOk) check(opened == parsed);
    return 0;
}
