// Writes the committed test vectors (engine/tests/vectors) with fixed creation
// times, so that a test can open them with a fixed clock. Run by hand when the
// format changes: engine_make_vectors <folder>. Not part of the test run.
#include "byte_stream.h"
#include "container.h"
#include "header.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace selvane::engine;
using Bytes = std::vector<std::uint8_t>;

// Used as the creation time of every vector and of the header with no entries.
constexpr std::int64_t kCreatedAt = 1798761600;  // 2027-01-01T00:00:00Z

void save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes multiChunkDocument() {
    Bytes out(150000);
    // Each byte depends only on its index, so every run writes the same plaintext.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>((i * 7 + i / 251) % 256);
    return out;
}

bool writeVector(const std::filesystem::path& folder, const std::string& name, const Bytes& document,
                 const EncryptOptions& options, const std::string& plainName) {
    Bytes container;
    detail::SpanSource source(document);
    detail::VectorSink sink(container);
    // sealContainer is called directly, not encryptBuffer, so that the creation time can be fixed;
    // the extension comes from the options.
    const int code = detail::sealContainer(source, sink, options, options.originalExtension, kCreatedAt);
    // On failure neither the container nor its plaintext is saved, and the code is printed to
    // stderr.
    if (code != kOk) {
        std::fprintf(stderr, "%s: code %d\n", name.c_str(), code);
        return false;
    }
    save(folder / name, container);
    // The plaintext is saved beside the container under plainName, so that a test can compare the
    // decrypted output with it.
    save(folder / plainName, document);
    return true;
}

EncryptOptions options(std::vector<std::string> ids, std::string password, int days, std::string extension) {
    EncryptOptions out;
    out.computerIds = std::move(ids);
    out.password = std::move(password);
    out.days = days;
    out.originalExtension = std::move(extension);
    return out;
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        // Exit code 2 for wrong usage; main returns 1 when any vector failed.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool ok = writeVector(folder, "ids.qrn", text("Quarterly figures, for two computers.\n"),
                          options({"1a2b3c4d", "DEADBEEF"}, "", 0, ".txt"), "ids.txt");
    // ok is placed after the call, so every vector is still attempted after an earlier one fails.
    ok = writeVector(folder, "password.qrn", text("Opened by anyone with the password.\n"),
                     options({}, "correct horse battery staple", 0, ".doc"), "password.txt") && ok;
    ok = writeVector(folder, "ids-password-expiring.qrn", text("One computer, a password and 30 days.\n"),
                     options({"cafe01"}, "open sesame", 30, ".xls"), "ids-password-expiring.txt") && ok;
    ok = writeVector(folder, "multi-chunk.qrn", multiChunkDocument(), options({"7f000001"}, "", 0, ".bin"),
                     "multi-chunk.bin") && ok;

    // A container whose header lists no entry at all.
    detail::Header empty;
    // Only the creation time is set; the list of entries stays empty.
    empty.createdAt = kCreatedAt;
    Bytes noEntries = detail::encodeHeader(empty);
    // Zero bytes stand in for the MAC and the tag, so the file has the full length of a container.
    noEntries.resize(noEntries.size() + detail::kMacSize + detail::kTagSize);
    save(folder / "no-entries.qrn", noEntries);
    return ok ? 0 : 1;
}
