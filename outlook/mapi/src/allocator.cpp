// Chained MAPI buffers. Every block carries a header in front of the caller's
// bytes; a root block keeps a list of the blocks linked to it.
#include "selvane/mapi/allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kRootMagic = 0x4D415042;  // root of a chain
constexpr std::uint32_t kMoreMagic = 0x4D41504D;  // linked block
constexpr std::uint32_t kFreedMagic = 0x46524545;

// Aligned to max_align_t, so the caller's part at header + 1 is aligned for any type. A root's
// root field points to itself, which lets MAPIAllocateMore find the root from any block in the
// chain.
struct alignas(std::max_align_t) BlockHeader {
    std::uint32_t magic;
    BlockHeader* root;       // for linked blocks: their chain's root
    BlockHeader* nextLinked; // root: first linked block; linked: the next one
};

// -1 means no injected failures. A value n of 0 or more lets n more allocations succeed, after
// which every allocation fails until failAllocationsAfter changes it.
std::atomic<long> g_failAfter{-1};
std::atomic<long> g_liveChains{0};

// Counts down with a compare-exchange loop, so concurrent callers each use up one success.
// Example: after failAllocationsAfter(2), calls go 2→1 (succeeds), 1→0 (succeeds), then see 0 and
// fail. The count stays at 0.
bool injectedFailure()
{
    long current = g_failAfter.load();
    while (current >= 0) {
        if (current == 0) {
            return true;
        }
        if (g_failAfter.compare_exchange_weak(current, current - 1)) {
            return false;
        }
    }
    return false;
}

BlockHeader* newBlock(ULONG cbSize, std::uint32_t magic)
{
    if (injectedFailure()) {
        return nullptr;
    }
    void* raw = std::calloc(1, sizeof(BlockHeader) + cbSize);
    if (raw == nullptr) {
        return nullptr;
    }
    auto* header = new (raw) BlockHeader{magic, nullptr, nullptr};
    return header;
}

void* userPart(BlockHeader* header) { return header + 1; }
BlockHeader* headerOf(void* user) { return static_cast<BlockHeader*>(user) - 1; }

}  // namespace

SCODE MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer)
{
    if (lppBuffer == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lppBuffer = nullptr;
    BlockHeader* header = newBlock(cbSize, kRootMagic);
    if (header == nullptr) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    header->root = header;
    ++g_liveChains;
    *lppBuffer = userPart(header);
    return S_OK;
}

SCODE MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer)
{
    if (lppBuffer == nullptr || lpObject == nullptr) {
        return MAPI_E_INVALID_PARAMETER;
    }
    *lppBuffer = nullptr;
    // The header sits just before the pointer, so lpObject must come from these functions. The
    // magic check accepts only roots and linked blocks.
    BlockHeader* parent = headerOf(lpObject);
    if (parent->magic != kRootMagic && parent->magic != kMoreMagic) {
        return MAPI_E_INVALID_PARAMETER;
    }
    // New blocks join the chain's root, not the parent, so a block allocated from a linked block
    // is still freed along with the root.
    BlockHeader* root = parent->root;
    BlockHeader* header = newBlock(cbSize, kMoreMagic);
    if (header == nullptr) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    }
    header->root = root;
    // Pushes at the front of the list, so the list runs newest first.
    header->nextLinked = root->nextLinked;
    root->nextLinked = header;
    *lppBuffer = userPart(header);
    return S_OK;
}

ULONG MAPIFreeBuffer(LPVOID lpBuffer)
{
    if (lpBuffer == nullptr) {
        return 0;
    }
    BlockHeader* root = headerOf(lpBuffer);
    // A linked block goes with its root; freeing it alone would leave the
    // chain pointing at freed memory.
    if (root->magic != kRootMagic) {
        return 0;
    }
    // Linked blocks are freed first, then the root. g_liveChains counts roots only.
    BlockHeader* linked = root->nextLinked;
    while (linked != nullptr) {
        BlockHeader* next = linked->nextLinked;
        linked->magic = kFreedMagic;
        std::free(linked);
        linked = next;
    }
    root->magic = kFreedMagic;
    std::free(root);
    --g_liveChains;
    return 0;
}

// Each row's property array is its own chain and must be freed before the row set that points to
// it.
void FreeProws(LPSRowSet rows)
{
    if (rows == nullptr) {
        return;
    }
    for (ULONG i = 0; i < rows->cRows; ++i) {
        MAPIFreeBuffer(rows->aRow[i].lpProps);
    }
    MAPIFreeBuffer(rows);
}

void FreePadrlist(LPADRLIST list)
{
    if (list == nullptr) {
        return;
    }
    for (ULONG i = 0; i < list->cEntries; ++i) {
        MAPIFreeBuffer(list->aEntries[i].rgPropVals);
    }
    MAPIFreeBuffer(list);
}

// A zero-byte request is raised to one byte so malloc is never asked for zero.
void* CoTaskMemAlloc(std::size_t cb) { return std::malloc(cb == 0 ? 1 : cb); }
void CoTaskMemFree(void* pv) { std::free(pv); }

namespace selvane::mapi {

// A negative argument turns injection off.
void failAllocationsAfter(long successes) { g_failAfter = successes < 0 ? -1 : successes; }

long liveAllocationChains() { return g_liveChains.load(); }

}  // namespace selvane::mapi
