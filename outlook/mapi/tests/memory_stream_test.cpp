/*
 * Tests the in-memory IStream: reading, writing, seeking, resizing and Stat, then CopyTo between
 * streams and within one stream. It also covers Commit and Revert through the sink callback given
 * to create, and QueryInterface.
 */
#include "selvane/mapi/memory_stream.h"
#include "selvane/mapi/storage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using selvane::mapi::MemoryStream;

std::string text(const std::vector<BYTE>& v) { return std::string(v.begin(), v.end()); }
std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// Seeks and returns the new position, failing the test if the seek does not succeed.
ULONGLONG seek(IStream* s, LONGLONG move, DWORD origin)
{
    ULARGE_INTEGER at{};
    EXPECT_EQ(s->Seek(LARGE_INTEGER{move}, origin, &at), S_OK);
    return at.QuadPart;
}

TEST(MemoryStream, ReadWriteSeekAndSize)
{
    MemoryStream* s = MemoryStream::create(bytes("hello world"));
    char buf[32] = {};
    ULONG got = 0;
    ASSERT_EQ(s->Read(buf, 5, &got), S_OK);
    EXPECT_EQ(std::string(buf, got), "hello");

    // Overwrite in the middle, then extend past the end.
    EXPECT_EQ(seek(s, 6, STREAM_SEEK_SET), 6u);
    ULONG put = 0;
    ASSERT_EQ(s->Write("there, friends", 14, &put), S_OK);
    EXPECT_EQ(put, 14u);
    // Writing 14 bytes at position 6 keeps "hello " and grows the stream to 20 bytes.
    EXPECT_EQ(text(s->contents()), "hello there, friends");

    // Seven back from the end of 20 is 13, and two forward from there is 15.
    EXPECT_EQ(seek(s, -7, STREAM_SEEK_END), 13u);
    EXPECT_EQ(seek(s, 2, STREAM_SEEK_CUR), 15u);
    // Seeking before the start is refused and leaves the position alone.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-16}, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->position(), 15u);
    // An origin outside the three defined ones is refused.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{0}, 7, nullptr), STG_E_INVALIDFUNCTION);

    // Truncate below the position: reading there gives nothing, not an error.
    ASSERT_EQ(s->SetSize(ULARGE_INTEGER{5}), S_OK);
    ASSERT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    EXPECT_EQ(got, 0u);
    // Writing beyond the end fills the gap with zero bytes.
    EXPECT_EQ(seek(s, 7, STREAM_SEEK_SET), 7u);
    ASSERT_EQ(s->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(s->contents(), (std::vector<BYTE>{'h', 'e', 'l', 'l', 'o', 0, 0, '!'}));
    // A size too large to hold is refused as out of space.
    EXPECT_EQ(s->SetSize(ULARGE_INTEGER{1ull << 40}), STG_E_MEDIUMFULL);

    STATSTG stat{};
    ASSERT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
    // The eight bytes are the five kept, two zero fill bytes and the one written.
    EXPECT_EQ(stat.cbSize.QuadPart, 8u);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.pwcsName, nullptr);
    // Create left one reference, so this Release destroys the stream.
    EXPECT_EQ(s->Release(), 0u);
}

TEST(MemoryStream, CopyToMovesBothPositions)
{
    MemoryStream* from = MemoryStream::create(bytes("0123456789"));
    MemoryStream* to = MemoryStream::create(bytes("abc"));
    seek(from, 2, STREAM_SEEK_SET);
    seek(to, 1, STREAM_SEEK_SET);
    ULARGE_INTEGER read{}, written{};
    ASSERT_EQ(from->CopyTo(to, ULARGE_INTEGER{5}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 5u);
    EXPECT_EQ(written.QuadPart, 5u);
    // Five bytes from position 2 overwrite "bc" at position 1 of the target and extend it, giving
    // "a" plus "23456".
    EXPECT_EQ(text(to->contents()), "a23456");
    // Both positions advance by the bytes copied, so the source moves from 2 to 7.
    EXPECT_EQ(from->position(), 7u);
    // Asking for more than is left copies the rest.
    ASSERT_EQ(from->CopyTo(to, ULARGE_INTEGER{1000}, &read, nullptr), S_OK);
    EXPECT_EQ(read.QuadPart, 3u);
    EXPECT_EQ(text(to->contents()), "a23456789");
    // A stream copied into itself at its own position.
    seek(from, 0, STREAM_SEEK_SET);
    ASSERT_EQ(from->CopyTo(from, ULARGE_INTEGER{4}, nullptr, nullptr), S_OK);
    // Four bytes are read from position 0, which moves the position to 4, and are then written
    // there, so "4567" becomes "0123".
    EXPECT_EQ(text(from->contents()), "0123012389");
    from->Release();
    to->Release();
}

TEST(MemoryStream, CommitHandsContentsToTheSinkAndRevertGoesBack)
{
    std::vector<BYTE> stored;
    HRESULT answer = S_OK;
    MemoryStream* s = MemoryStream::create(bytes("old"), [&](const std::vector<BYTE>& v) {
        if (SUCCEEDED(answer)) {
            stored = v;
        }
        return answer;
    }, "Body");
    ASSERT_EQ(s->SetSize(ULARGE_INTEGER{0}), S_OK);
    ASSERT_EQ(s->Write("new", 3, nullptr), S_OK);
    // Writing alone does not call the sink.
    EXPECT_TRUE(stored.empty());
    ASSERT_EQ(s->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(text(stored), "new");

    ASSERT_EQ(s->Write(" text", 5, nullptr), S_OK);
    answer = STG_E_MEDIUMFULL;
    EXPECT_EQ(s->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
    // A failing sink makes Commit return its code and leaves the earlier stored copy as it was.
    EXPECT_EQ(text(stored), "new");
    ASSERT_EQ(s->Revert(), S_OK);
    // Revert goes back to the last committed contents and drops the uncommitted " text".
    EXPECT_EQ(text(s->contents()), "new");

    STATSTG stat{};
    ASSERT_EQ(s->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // The name is the third argument given to create.
    EXPECT_STREQ(stat.pwcsName, "Body");
    CoTaskMemFree(stat.pwcsName);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(s->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    void* storage = reinterpret_cast<void*>(1);
    EXPECT_EQ(s->QueryInterface(IID_IStorage, &storage), E_NOINTERFACE);
    // A query for an unsupported interface also clears the output pointer.
    EXPECT_EQ(storage, nullptr);
    // The successful query added a reference, so releasing it leaves one.
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(s->Release(), 0u);
}

}  // namespace
