/*
 * Tests the in-memory structured storage, seeded with putStream. It covers enumeration, opening a
 * stream for rewrite with changes held until Commit, and destroying elements. It also covers
 * nested storages whose committed streams remain after the handles are released.
 */
#include "selvane/mapi/memory_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"

namespace {

using selvane::mapi::ComPtr;
using selvane::mapi::MemoryStorage;

std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

TEST(MemoryStorage, WalkReadsEveryStreamAndCommittedWritesLand)
{
    ComPtr<MemoryStorage> object(MemoryStorage::create());
    object->putStream("\1Ole10Native", bytes("native"));
    object->putStream("CONTENTS", bytes("document data"));
    object->putStream("RichEditFlags", bytes("flags"));

    ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(object->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    std::vector<std::string> names;
    STATSTG stat{};
    ULONG fetched = 0;
    // Each returned name is allocated for the caller and released with CoTaskMemFree.
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        names.emplace_back(stat.pwcsName);
        EXPECT_EQ(stat.type, STGTY_STREAM);
        CoTaskMemFree(stat.pwcsName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"\1Ole10Native", "CONTENTS", "RichEditFlags"}));

    // Rewrite one stream the way an in-place encryption does.
    ComPtr<IStream> stream;
    ASSERT_EQ(object->OpenStream("CONTENTS", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()), S_OK);
    std::vector<BYTE> data;
    ASSERT_EQ(selvane::mapi::readWholeStream(stream.get(), data), S_OK);
    EXPECT_EQ(data, bytes("document data"));
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("sealed", 6, nullptr), S_OK);
    // Shrinking to six bytes drops the old tail that the shorter write did not overwrite.
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{6}), S_OK);
    // Written bytes stay in the stream until Commit, so the storage still holds the old contents.
    EXPECT_EQ(object->streamContents("CONTENTS"), bytes("document data"));
    ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(object->streamContents("CONTENTS"), bytes("sealed"));

    // A stream destroyed while open cannot be committed back.
    ASSERT_EQ(object->DestroyElement("CONTENTS"), S_OK);
    EXPECT_EQ(stream->Commit(STGC_DEFAULT), STG_E_REVERTED);
    // The element is already gone, so a second destroy reports not found.
    EXPECT_EQ(object->DestroyElement("CONTENTS"), STG_E_FILENOTFOUND);
}

TEST(MemoryStorage, CreateOpenAndNestedStorages)
{
    ComPtr<MemoryStorage> root(MemoryStorage::create("root"));
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream("A", STGM_READWRITE, 0, 0, stream.put()), S_OK);
    // A second create with a name already in use is refused.
    EXPECT_EQ(root->CreateStream("A", STGM_READWRITE, 0, 0, stream.put()), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->OpenStream("missing", nullptr, STGM_READ, 0, stream.put()), STG_E_FILENOTFOUND);

    ComPtr<IStorage> child;
    ASSERT_EQ(root->CreateStorage("Sub", STGM_READWRITE, 0, 0, child.put()), S_OK);
    ASSERT_EQ(child->CreateStream("Inner", STGM_READWRITE, 0, 0, stream.put()), S_OK);
    ASSERT_EQ(stream->Write("x", 1, nullptr), S_OK);
    ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    // Releasing both handles shows that the storage itself keeps the committed byte.
    child.reset();
    stream.reset();

    ASSERT_EQ(root->OpenStorage("Sub", nullptr, STGM_READ, nullptr, 0, child.put()), S_OK);
    ASSERT_EQ(child->OpenStream("Inner", nullptr, STGM_READ, 0, stream.put()), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 1u);
    // A storage's name is not found when it is opened as a stream.
    EXPECT_EQ(root->OpenStream("Sub", nullptr, STGM_READ, 0, stream.put()), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    // Stat with the default flag returns the name given to create, and the caller frees it.
    EXPECT_STREQ(stat.pwcsName, "root");
    CoTaskMemFree(stat.pwcsName);
}

}  // namespace
