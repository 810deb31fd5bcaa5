/*
 * Checks RTFSync on a FakeMessage whose properties are held in maps of bytes and numbers. With
 * RTF_SYNC_RTF_CHANGED it rebuilds PR_BODY from the decoded rich text. With RTF_SYNC_BODY_CHANGED
 * it rebuilds the compressed rich text from PR_BODY. Success sets PR_RTF_IN_SYNC to 1 and reports
 * updated. A third test expects missing, corrupt and refused properties to return their errors and
 * to leave updated FALSE.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "rtf_fixtures.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/rtf_text.h"

namespace {

using selvane::mapi::testing::FakeMessage;
namespace rtf = selvane::mapi::rtf;

std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// at() makes a missing compressed property throw instead of silently decoding nothing.
std::string storedRtfText(const FakeMessage& message)
{
    const auto decoded = rtf::decompress(message.bytes.at(PR_RTF_COMPRESSED));
    EXPECT_TRUE(decoded.ok());
    return std::string(decoded.data.begin(), decoded.data.end());
}

TEST(RtfSync, ChangedRtfRewritesThePlainBody)
{
    FakeMessage message;
    message.AddRef();
    message.bytes[PR_RTF_COMPRESSED] = rtf::compress(bytes(selvane::mapi::testing::wordProcessorRtf()));
    message.bytes[PR_BODY] = bytes("stale");
    BOOL updated = FALSE;
    ASSERT_EQ(RTFSync(&message, RTF_SYNC_RTF_CHANGED, &updated), S_OK);
    EXPECT_TRUE(updated);
    // rfind from position 0 checks that the body begins with the letter's first paragraph, with
    // its \par mark turned into CR LF.
    EXPECT_EQ(message.text(PR_BODY).rfind("Dear colleague,\r\n", 0), 0u);
    EXPECT_EQ(message.numbers[PR_RTF_IN_SYNC], 1);

    // A body overwritten with one zero byte leaves an empty plain body.
    message.bytes[PR_RTF_COMPRESSED] = rtf::compress(std::vector<BYTE>{0});
    // With both flags set, the body still comes from the rich text: the single zero byte yields an
    // empty body, not the previous letter text.
    ASSERT_EQ(RTFSync(&message, RTF_SYNC_RTF_CHANGED | RTF_SYNC_BODY_CHANGED, &updated), S_OK);
    EXPECT_EQ(message.text(PR_BODY), "");
}

TEST(RtfSync, ChangedBodyRewritesTheRtf)
{
    FakeMessage message;
    message.AddRef();
    const std::string notice = "You have been sent a message.\r\nSecond line {x}";
    message.bytes[PR_BODY] = bytes(notice);
    message.bytes[PR_RTF_COMPRESSED] = rtf::compress(std::vector<BYTE>{0});
    BOOL updated = FALSE;
    ASSERT_EQ(RTFSync(&message, RTF_SYNC_BODY_CHANGED, &updated), S_OK);
    EXPECT_TRUE(updated);
    // The result is compared through plainTextOf, so only the readable text is fixed, not the
    // exact markup; the CR LF and the braces must survive the escaping.
    EXPECT_EQ(rtf::plainTextOf(storedRtfText(message)), notice);
    EXPECT_EQ(message.numbers[PR_RTF_IN_SYNC], 1);

    // No body at all gives an empty document.
    message.bytes.erase(PR_BODY);
    ASSERT_EQ(RTFSync(&message, RTF_SYNC_BODY_CHANGED, nullptr), S_OK);
    EXPECT_EQ(rtf::plainTextOf(storedRtfText(message)), "");
}

TEST(RtfSync, FailuresAreReportedAndNothingIsClaimed)
{
    FakeMessage message;
    message.AddRef();
    // updated starts TRUE, so the test can see a failing call reset it to FALSE.
    BOOL updated = TRUE;
    // No rich text to read.
    EXPECT_EQ(RTFSync(&message, RTF_SYNC_RTF_CHANGED, &updated), MAPI_E_NOT_FOUND);
    EXPECT_FALSE(updated);
    // Rich text that does not decode.
    message.bytes[PR_RTF_COMPRESSED] = bytes("garbage garbage garbage");
    EXPECT_EQ(RTFSync(&message, RTF_SYNC_RTF_CHANGED, &updated), MAPI_E_CORRUPT_DATA);
    // A decode failure writes no PR_BODY.
    EXPECT_EQ(message.bytes.count(PR_BODY), 0u);
    // The store refuses the stream.
    message.failOpenProperty = MAPI_E_NO_ACCESS;
    EXPECT_EQ(RTFSync(&message, RTF_SYNC_BODY_CHANGED, &updated), MAPI_E_NO_ACCESS);
    EXPECT_FALSE(updated);
    // Nothing asked: nothing done.
    EXPECT_EQ(RTFSync(&message, 0, &updated), S_OK);
    EXPECT_FALSE(updated);
    EXPECT_EQ(RTFSync(nullptr, RTF_SYNC_RTF_CHANGED, &updated), MAPI_E_INVALID_PARAMETER);
}

}  // namespace
