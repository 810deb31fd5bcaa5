/*
 * Keeps a structured-storage tree in memory as a map from name to element, where each element is
 * either a stream holding its bytes or a child MemoryStorage held by reference. Streams are handed
 * out as MemoryStream objects whose sink callback looks the element up by name and stores the
 * bytes back into it. Each sink holds a reference to the storage, so the storage stays alive while
 * any such stream does. EnumElements hands out an enumerator over a snapshot of names, types and
 * sizes taken at that moment. putStream and streamContents reach the stream bytes directly,
 * without opening a stream.
 */
#include "selvane/mapi/memory_storage.h"

#include <cstring>
#include <memory>
#include <new>

#include "selvane/mapi/memory_stream.h"

namespace selvane::mapi {

namespace {

// Copies the text and its terminator into task memory, which the receiver frees with
// CoTaskMemFree. Returns nullptr when the allocation fails.
char* taskMemCopy(const std::string& text)
{
    auto* copy = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

struct ElementInfo {
    std::string name;
    DWORD type;
    ULONGLONG size;
};

// Enumerates a snapshot of a storage's elements in name order.
class ElementEnumerator final : public IEnumSTATSTG {
public:
    // The list is a snapshot, so elements created or destroyed later don't show up in this
    // enumerator.
    explicit ElementEnumerator(std::vector<ElementInfo> elements) : elements_(std::move(elements)) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_IEnumSTATSTG) {
            *ppvObject = static_cast<IEnumSTATSTG*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // Each fetched name is a fresh allocation. If one fails, the loop stops without advancing
    // next_, so that element is given again on the next call. Names already fetched still belong
    // to the caller. Example: celt 3 with 2 elements left gives 2 and S_FALSE.
    HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override
    {
        if (rgelt == nullptr && celt != 0) {
            return STG_E_INVALIDPOINTER;
        }
        ULONG fetched = 0;
        while (fetched < celt && next_ < elements_.size()) {
            const ElementInfo& info = elements_[next_];
            STATSTG& out = rgelt[fetched];
            out = STATSTG{};
            out.type = info.type;
            out.cbSize.QuadPart = info.size;
            out.pwcsName = taskMemCopy(info.name);
            if (out.pwcsName == nullptr) {
                break;
            }
            ++fetched;
            ++next_;
        }
        if (pceltFetched != nullptr) {
            *pceltFetched = fetched;
        }
        return fetched == celt ? S_OK : S_FALSE;
    }
    // Stops at the end rather than failing. Example: 5 elements, next_ 3, Skip(4) sets next_ to 5
    // and returns S_FALSE.
    HRESULT Skip(ULONG celt) override
    {
        const std::size_t left = elements_.size() - next_;
        next_ += std::min<std::size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        next_ = 0;
        return S_OK;
    }

private:
    // The destructor is private so that the object ends only through Release. The count starts at
    // 1 for the caller who receives the new enumerator.
    ~ElementEnumerator() = default;
    std::atomic<ULONG> refs_{1};
    std::vector<ElementInfo> elements_;
    std::size_t next_ = 0;
};

}  // namespace

// Uses nothrow new, so running out of memory gives nullptr. Callers turn that into
// STG_E_INSUFFICIENTMEMORY.
MemoryStorage* MemoryStorage::create(std::string name)
{
    return new (std::nothrow) MemoryStorage(std::move(name));
}

MemoryStorage::MemoryStorage(std::string name) : name_(std::move(name)) {}

// Only child storages are held by reference and need a Release here. Stream bytes go away with the
// map.
MemoryStorage::~MemoryStorage()
{
    for (auto& [name, element] : elements_) {
        if (element.storage != nullptr) {
            element.storage->Release();
        }
    }
}

HRESULT MemoryStorage::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IStorage) {
        *ppvObject = static_cast<IStorage*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG MemoryStorage::AddRef() { return ++refs_; }

ULONG MemoryStorage::Release()
{
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Needs name to be present already, because at() throws otherwise. The AddRef is paired with the
// shared_ptr deleter's Release, so the storage lives while any copy of the sink does. If the
// stream can't be made, the sink is dropped and the extra reference goes with it. The sink looks
// the name up again each time it writes back. A destroyed element, or one replaced by a storage,
// then gives STG_E_REVERTED; a stream recreated under the same name receives the bytes.
HRESULT MemoryStorage::openStreamElement(const std::string& name, IStream** ppstm)
{
    AddRef();
    std::shared_ptr<MemoryStorage> owner(this, [](MemoryStorage* s) { s->Release(); });
    auto sink = [owner, name](const std::vector<BYTE>& contents) -> HRESULT {
        auto found = owner->elements_.find(name);
        if (found == owner->elements_.end() || found->second.type != STGTY_STREAM) {
            return STG_E_REVERTED;  // destroyed while open
        }
        found->second.data = contents;
        return S_OK;
    };
    MemoryStream* stream = MemoryStream::create(elements_.at(name).data, std::move(sink), name);
    if (stream == nullptr) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    *ppstm = stream;
    return S_OK;
}

// With STGM_CREATE, an existing element of either kind is replaced, and a child storage is
// released before its entry is erased. Without that flag, any existing name is refused.
HRESULT MemoryStorage::CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD, DWORD, IStream** ppstm)
{
    if (pwcsName == nullptr || ppstm == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *ppstm = nullptr;
    const std::string name = pwcsName;
    auto found = elements_.find(name);
    if (found != elements_.end()) {
        if ((grfMode & STGM_CREATE) == 0) {
            return STG_E_FILEALREADYEXISTS;
        }
        if (found->second.storage != nullptr) {
            found->second.storage->Release();
        }
        elements_.erase(found);
    }
    elements_[name] = Element{};
    return openStreamElement(name, ppstm);
}

HRESULT MemoryStorage::OpenStream(LPCOLESTR pwcsName, void*, DWORD, DWORD, IStream** ppstm)
{
    if (pwcsName == nullptr || ppstm == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *ppstm = nullptr;
    auto found = elements_.find(pwcsName);
    if (found == elements_.end() || found->second.type != STGTY_STREAM) {
        return STG_E_FILENOTFOUND;
    }
    return openStreamElement(found->first, ppstm);
}

HRESULT MemoryStorage::CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD, DWORD, IStorage** ppstg)
{
    if (pwcsName == nullptr || ppstg == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *ppstg = nullptr;
    const std::string name = pwcsName;
    auto found = elements_.find(name);
    if (found != elements_.end() && (grfMode & STGM_CREATE) == 0) {
        return STG_E_FILEALREADYEXISTS;
    }
    // The child is made before the old element is erased, so a failed allocation leaves the
    // existing entry untouched. The map's entry is released once, on erase or destruction. The
    // AddRef covers the pointer returned to the caller.
    MemoryStorage* child = MemoryStorage::create(name);
    if (child == nullptr) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    if (found != elements_.end()) {
        if (found->second.storage != nullptr) {
            found->second.storage->Release();
        }
        elements_.erase(found);
    }
    elements_[name] = Element{STGTY_STORAGE, {}, child};
    child->AddRef();
    *ppstg = child;
    return S_OK;
}

HRESULT MemoryStorage::OpenStorage(LPCOLESTR pwcsName, IStorage*, DWORD, char**, DWORD, IStorage** ppstg)
{
    if (pwcsName == nullptr || ppstg == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *ppstg = nullptr;
    auto found = elements_.find(pwcsName);
    if (found == elements_.end() || found->second.type != STGTY_STORAGE) {
        return STG_E_FILENOTFOUND;
    }
    // Returns the same child object the map holds, not a copy, so changes made through it show up
    // in this tree.
    found->second.storage->AddRef();
    *ppstg = found->second.storage;
    return S_OK;
}

// Everything lives in memory and element changes here take effect at once, so storage-level Commit
// and Revert have nothing to do.
HRESULT MemoryStorage::Commit(DWORD) { return S_OK; }

HRESULT MemoryStorage::Revert() { return S_OK; }

HRESULT MemoryStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum)
{
    if (ppenum == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    std::vector<ElementInfo> infos;
    for (const auto& [name, element] : elements_) {
        // A child storage's data is empty, so storages are listed with size 0.
        infos.push_back({name, element.type, element.data.size()});
    }
    *ppenum = new (std::nothrow) ElementEnumerator(std::move(infos));
    return *ppenum == nullptr ? STG_E_INSUFFICIENTMEMORY : S_OK;
}

// A stream still open on a destroyed name gets STG_E_REVERTED when it next writes back, from the
// sink's lookup.
HRESULT MemoryStorage::DestroyElement(LPCOLESTR pwcsName)
{
    if (pwcsName == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    auto found = elements_.find(pwcsName);
    if (found == elements_.end()) {
        return STG_E_FILENOTFOUND;
    }
    if (found->second.storage != nullptr) {
        found->second.storage->Release();
    }
    elements_.erase(found);
    return S_OK;
}

// Fills in only type, mode and (unless STATFLAG_NONAME) the name. Every other field stays zero.
HRESULT MemoryStorage::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    if (pstatstg == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STORAGE;
    pstatstg->grfMode = STGM_READWRITE;
    if ((grfStatFlag & STATFLAG_NONAME) == 0) {
        pstatstg->pwcsName = taskMemCopy(name_);
        if (pstatstg->pwcsName == nullptr) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }
    return S_OK;
}

// Replaces any element under the name, releasing a child storage if there is one. No stream object
// is involved.
void MemoryStorage::putStream(const std::string& name, std::vector<BYTE> contents)
{
    auto found = elements_.find(name);
    if (found != elements_.end() && found->second.storage != nullptr) {
        found->second.storage->Release();
    }
    elements_[name] = Element{STGTY_STREAM, std::move(contents), nullptr};
}

// Returns a copy of the bytes. A missing name or a storage element gives nullopt.
std::optional<std::vector<BYTE>> MemoryStorage::streamContents(const std::string& name) const
{
    auto found = elements_.find(name);
    if (found == elements_.end() || found->second.type != STGTY_STREAM) {
        return std::nullopt;
    }
    return found->second.data;
}

}  // namespace selvane::mapi
