// The built libMailward.so as Outlook meets it: loaded at run time, one
// export, and no way to the engine but the SDK library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "selvane/mapi/exchext.h"

namespace {

// Runs a shell command and returns everything it wrote to stdout. If popen fails the result is an
// empty string, and the command's exit status is discarded.
std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    ::pclose(pipe);
    return output;
}

// Splits text at newlines and drops empty lines, so a trailing newline in tool output adds no
// entry to the comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// `nm -D --defined-only` lists only the dynamic symbols the library itself defines, one name per
// line, so exactly one remaining line proves nothing else is exported.
TEST(MailwardLibrary, ExportsOnlyTheEntryPoint) {
    const auto symbols =
        Lines(CommandOutput(std::string(SELVANE_NM) + " -D --defined-only --format=just-symbols " MAILWARD_LIBRARY));
    EXPECT_EQ(symbols, std::vector<std::string>{"ExchEntryPoint"});
}

TEST(MailwardLibrary, ReachesTheEngineOnlyThroughTheSdk) {
    // `readelf -d` prints each NEEDED library in square brackets. The SDK must appear among them,
    // and no line may mention the engine.
    const std::string dynamic = CommandOutput(std::string(SELVANE_READELF) + " -d " MAILWARD_LIBRARY);
    EXPECT_NE(dynamic.find("[libSelvane_API.so]"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("engine"), std::string::npos) << dynamic;
    // Neither linked in (local symbols included) nor called by name.
    const std::string all = CommandOutput(std::string(SELVANE_NM) + " -C " MAILWARD_LIBRARY);
    // Empty output means nm itself failed, which would let both find checks below pass without
    // looking at anything.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.find("selvane::engine::"), std::string::npos);
    // EVP_ is the prefix of OpenSSL's high-level crypto API, so any such symbol would mean
    // cryptography is reached without going through the SDK.
    EXPECT_EQ(all.find("EVP_"), std::string::npos);
}

TEST(MailwardLibrary, EntryPointHandsOutAnExtensionObject) {
    // RTLD_NOW resolves every undefined symbol at load time, so a missing SDK symbol fails here
    // rather than at its first call.
    void* library = ::dlopen(MAILWARD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<LPFNEXCHEXTENTRY>(::dlsym(library, kExchEntryPointName));
    ASSERT_NE(entry, nullptr);
    LPEXCHEXT extension = entry();
    ASSERT_NE(extension, nullptr);
    void* commands = nullptr;
    EXPECT_EQ(extension->QueryInterface(IID_IExchExtCommands, &commands), S_OK);
    ASSERT_NE(commands, nullptr);
    // A count of 1 shows the commands interface shares the extension's reference count, which
    // still holds the reference returned by entry().
    EXPECT_EQ(static_cast<IUnknown*>(commands)->Release(), 1u);
    void* none = nullptr;
    EXPECT_EQ(extension->QueryInterface(IID_IExchExtModeless, &none), E_NOINTERFACE);
    // Zero means the reference from entry() was the last one; the library is deliberately never
    // closed.
    EXPECT_EQ(extension->Release(), 0u);
    // Kept loaded, as a host keeps its extensions.
}

}  // namespace
