// Placeholder bodies so that dependants link while the engine is written.
#include "selvane/engine/engine.h"

namespace selvane::engine {

int encryptFile(const std::filesystem::path&, const std::filesystem::path&, const EncryptOptions&) { return kUnsupported; }
int decryptFile(const std::filesystem::path&, const std::filesystem::path&, const DecryptOptions&, ContainerInfo*) { return kUnsupported; }
int encryptBuffer(std::span<const std::uint8_t>, std::vector<std::uint8_t>&, const EncryptOptions&) { return kUnsupported; }
int decryptBuffer(std::span<const std::uint8_t>, std::vector<std::uint8_t>&, const DecryptOptions&, ContainerInfo*) { return kUnsupported; }
int listComputerIds(const std::filesystem::path&, std::vector<std::string>&) { return kUnsupported; }
int inspect(const std::filesystem::path&, ContainerInfo&) { return kUnsupported; }
std::uint32_t hostId() { return 1; }
std::string hostIdText() { return "1"; }
std::uint32_t computerIdFromMachineId(std::string_view) { return 1; }

}  // namespace selvane::engine
