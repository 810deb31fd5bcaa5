// IStorage in memory: named streams and sub-storages, as an OLE object
// attachment holds them. A stream opened from it is a copy; Commit on that
// stream writes its contents back into the storage.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "selvane/mapi/storage.h"

namespace selvane::mapi {

class MemoryStorage final : public IStorage {
public:
    // A new, empty storage with reference count 1.
    static MemoryStorage* create(std::string name = {});

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                         IStream** ppstm) override;
    HRESULT OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                       IStream** ppstm) override;
    HRESULT CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                          IStorage** ppstg) override;
    HRESULT OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, char** snbExclude,
                        DWORD reserved, IStorage** ppstg) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** ppenum) override;
    HRESULT DestroyElement(LPCOLESTR pwcsName) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    // Direct access for whoever builds or inspects the object.
    void putStream(const std::string& name, std::vector<BYTE> contents);
    std::optional<std::vector<BYTE>> streamContents(const std::string& name) const;

private:
    struct Element {
        DWORD type = STGTY_STREAM;
        std::vector<BYTE> data;            // streams
        MemoryStorage* storage = nullptr;  // sub-storages (one reference held)
    };

    explicit MemoryStorage(std::string name);
    ~MemoryStorage();
    HRESULT openStreamElement(const std::string& name, IStream** ppstm);

    std::atomic<ULONG> refs_{1};
    std::string name_;
    std::map<std::string, Element> elements_;
};

}  // namespace selvane::mapi
