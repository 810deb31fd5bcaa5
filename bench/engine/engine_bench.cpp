// One engine operation on one file, for run.sh to time beside age, gpg and cp:
//   engine_bench encrypt|decrypt <in> <out> <computer-id> [password]
// Exits with the engine's result code.
#include "selvane/engine/engine.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace selvane::engine;
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: %s encrypt|decrypt <in> <out> <computer-id> [password]\n", argv[0]);
        return 2;
    }
    const char* password = argc == 6 ? argv[5] : "";
    int code = kBadArguments;
    if (std::strcmp(argv[1], "encrypt") == 0) {
        EncryptOptions options;
        options.computerIds = {argv[4]};
        options.password = password;
        code = encryptFile(argv[2], argv[3], options);
    } else if (std::strcmp(argv[1], "decrypt") == 0) {
        DecryptOptions options;
        options.hostIdText = argv[4];
        options.password = password;
        code = decryptFile(argv[2], argv[3], options);
    }
    if (code != kOk) std::fprintf(stderr, "engine_bench: result %d\n", code);
    return code == kOk ? 0 : 1;
}
