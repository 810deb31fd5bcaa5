/*
 * Checks WrapCompressedRTFStream, which gives a plain read/write view of a property stream holding
 * compressed rich text. PropertyStream models one store property. Its open() returns a
 * MemoryStream over the stored bytes, and that stream's commit callback replaces the bytes and
 * counts the commits, so each test can see when and what the wrapper writes back. The tests cover
 * reading both stored forms, corrupt and empty input, compression on Commit, the MAPI_CREATE and
 * STORE_UNCOMPRESSED_RTF flags, and a failing commit.
 */
#include <gtest/gtest.h>

#include <string>

#include "rtf_fixtures.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"

namespace {

using selvane::mapi::ComPtr;
using selvane::mapi::MemoryStream;
namespace rtf = selvane::mapi::rtf;

std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// Reads the stream to its end through readWholeStream and fails the test unless that returns S_OK.
std::string readAll(IStream* s)
{
    std::vector<BYTE> out;
    EXPECT_EQ(selvane::mapi::readWholeStream(s, out), S_OK);
    return std::string(out.begin(), out.end());
}

// A property stream: what it commits is what the "store" keeps.
struct PropertyStream {
    std::vector<BYTE> stored;
    int commits = 0;
    ComPtr<IStream> open()
    {
        // The lambda captures this, so a PropertyStream must outlive the streams it opens. Copying
        // a PropertyStream gives the copy its own bytes and commit counter.
        return ComPtr<IStream>(MemoryStream::create(stored, [this](const std::vector<BYTE>& v) {
            stored = v;
            ++commits;
            return S_OK;
        }));
    }
};

TEST(WrapCompressedRtf, ReadingYieldsTheDecompressedText)
{
    const std::string document = selvane::mapi::testing::wordProcessorRtf();
    for (bool uncompressedForm : {false, true}) {
        SCOPED_TRACE(uncompressedForm);
        PropertyStream property;
        // Both the compressed form and the stored-uncompressed form must decode to the same
        // document.
        property.stored = uncompressedForm ? rtf::storeUncompressed(bytes(document)) : rtf::compress(bytes(document));
        ComPtr<IStream> stored = property.open();
        // The wrapper reads from the start whatever the stream's position.
        ASSERT_EQ(stored->Seek(LARGE_INTEGER{5}, STREAM_SEEK_SET, nullptr), S_OK);
        ComPtr<IStream> plain;
        ASSERT_EQ(WrapCompressedRTFStream(stored.get(), 0, plain.put()), S_OK);
        EXPECT_EQ(readAll(plain.get()), document);
        plain.reset();
        // The wrapper was opened for reading only, so releasing it must not write anything back.
        EXPECT_EQ(property.commits, 0);
    }
}

TEST(WrapCompressedRtf, ReadingRefusesCorruptDataAndToleratesAnEmptyProperty)
{
    PropertyStream property;
    property.stored = bytes("this is not compressed rich text");
    ComPtr<IStream> stored = property.open();
    ComPtr<IStream> plain;
    // Bytes that do not decode are refused with MAPI_E_CORRUPT_DATA, and no wrapper is handed out.
    EXPECT_EQ(WrapCompressedRTFStream(stored.get(), 0, plain.put()), MAPI_E_CORRUPT_DATA);
    EXPECT_FALSE(plain);

    PropertyStream empty;
    stored = empty.open();
    // A property with no bytes opens as an empty text instead of as corrupt data.
    ASSERT_EQ(WrapCompressedRTFStream(stored.get(), 0, plain.put()), S_OK);
    EXPECT_EQ(readAll(plain.get()), "");
    EXPECT_EQ(WrapCompressedRTFStream(nullptr, 0, plain.put()), MAPI_E_INVALID_PARAMETER);
}

TEST(WrapCompressedRtf, WritingCompressesOnCommit)
{
    // Overwriting a rich-text body with one zero byte: seek, write, set the
    // size, commit.
    PropertyStream property;
    property.stored = rtf::compress(bytes(selvane::mapi::testing::wordProcessorRtf()));
    ComPtr<IStream> stored = property.open();
    ComPtr<IStream> plain;
    ASSERT_EQ(WrapCompressedRTFStream(stored.get(), MAPI_MODIFY, plain.put()), S_OK);
    stored.reset();  // the wrapper keeps its own reference
    ASSERT_EQ(plain->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    const BYTE zero = 0;
    ASSERT_EQ(plain->Write(&zero, 1, nullptr), S_OK);
    ASSERT_EQ(plain->SetSize(ULARGE_INTEGER{1}), S_OK);
    // Write and SetSize stay inside the wrapper; nothing reaches the property until Commit
    // compresses and stores the text.
    EXPECT_EQ(property.commits, 0);
    ASSERT_EQ(plain->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(property.commits, 1);

    const auto decoded = rtf::decompress(property.stored);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.data, std::vector<BYTE>{0});
    // Byte 8 of the stored data tells the two forms apart: 'L' for compressed and 'M' for stored
    // uncompressed, as the next test also expects.
    EXPECT_EQ(property.stored[8], 'L');  // compressed form

    // Reading it back gives the single byte (too short to count as rich text).
    stored = property.open();
    ASSERT_EQ(WrapCompressedRTFStream(stored.get(), 0, plain.put()), S_OK);
    EXPECT_EQ(readAll(plain.get()), std::string(1, '\0'));
}

TEST(WrapCompressedRtf, WritingStartsFromTheOldTextUnlessCreating)
{
    PropertyStream property;
    property.stored = rtf::compress(bytes("{\\rtf1 old}"));
    struct Case {
        ULONG flags;
        std::string expected;
        char magic;
    };
    // Without MAPI_CREATE, writing starts from the decoded old text, so seeking to the end and
    // writing appends. With MAPI_CREATE the text starts empty. STORE_UNCOMPRESSED_RTF changes only
    // the stored form, which shows up as the magic byte.
    const Case cases[] = {
        {MAPI_MODIFY, "{\\rtf1 old} new", 'L'},
        {MAPI_MODIFY | MAPI_CREATE, " new", 'L'},
        {MAPI_MODIFY | STORE_UNCOMPRESSED_RTF, "{\\rtf1 old} new", 'M'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each case works on its own copy of the stored bytes, so one case never sees another
        // case's commit.
        PropertyStream copy = property;
        ComPtr<IStream> stored = copy.open();
        ComPtr<IStream> plain;
        ASSERT_EQ(WrapCompressedRTFStream(stored.get(), c.flags, plain.put()), S_OK);
        ASSERT_EQ(plain->Seek(LARGE_INTEGER{0}, STREAM_SEEK_END, nullptr), S_OK);
        ASSERT_EQ(plain->Write(" new", 4, nullptr), S_OK);
        ASSERT_EQ(plain->Commit(STGC_DEFAULT), S_OK);
        const auto decoded = rtf::decompress(copy.stored);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(std::string(decoded.data.begin(), decoded.data.end()), c.expected);
        EXPECT_EQ(static_cast<char>(copy.stored[8]), c.magic);
    }
}

TEST(WrapCompressedRtf, AFailingUnderlyingStreamFailsTheCommit)
{
    // The commit callback always reports a full medium, and the wrapper's own Commit must return
    // that same error.
    ComPtr<IStream> stored(MemoryStream::create({}, [](const std::vector<BYTE>&) { return STG_E_MEDIUMFULL; }));
    ComPtr<IStream> plain;
    ASSERT_EQ(WrapCompressedRTFStream(stored.get(), MAPI_MODIFY | MAPI_CREATE, plain.put()), S_OK);
    ASSERT_EQ(plain->Write("{\\rtf1}", 7, nullptr), S_OK);
    EXPECT_EQ(plain->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
}

}  // namespace
