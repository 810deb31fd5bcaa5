// Listing a container's Computer IDs and telling this computer's own.
#include <cstdlib>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "c_allocation.h"
#include "guarded_call.h"
#include "selvane/engine/engine.h"

namespace selvane::sdk {
namespace {

// Replaces the array by one a slot longer, the earlier entries moved over,
// and puts a copy of `id` in the new slot.
void appendToNewArray(char**& array, int& count, const std::string& id) {
    char* copy = copyToCString(id);
    char** grown = nullptr;
    try {
        grown = new char*[static_cast<std::size_t>(count) + 1];
    } catch (...) {
        std::free(copy);
        throw;
    }
    for (int i = 0; i < count; ++i) grown[i] = array[i];
    grown[count] = copy;
    delete[] array;
    array = grown;
    ++count;
}

int listHostIds(const char* path, char**& computerIds, int& count) {
    if (path == nullptr || *path == '\0') return -1;
    if (count < 0) count = 0;
    std::vector<std::string> ids;
    const int code = engine::listComputerIds(path, ids);
    for (const auto& id : ids) appendToNewArray(computerIds, count, id);
    return code;
}

}  // namespace
}  // namespace selvane::sdk

using namespace selvane::sdk;

int GetEncryptedDocumentHostIDs(char const* path, char**& computerIds, int& count, char const* /*reserved*/) {
    return guardedCall(-1, [&] { return listHostIds(path, computerIds, count); });
}

unsigned int GetHostID(char const* /*reserved*/) {
    return guardedCall(0u, [] { return static_cast<unsigned int>(selvane::engine::hostId()); });
}
