// A wiped password leaves zeros behind in the string's own buffer, not the
// characters that were there.
#include <gtest/gtest.h>

#include <string>

#include "selvane/engine/wipe_text.h"

namespace selvane::engine {
namespace {

// Reads the characters the buffer holds now, through a pointer taken before
// the wipe; clearing a string keeps its buffer.
std::string bufferNow(const char* buffer, std::size_t size) { return std::string(buffer, size); }

TEST(WipeText, ZeroesShortAndLongTextsInPlace) {
    for (const std::string& original : {std::string("pw"), std::string(200, 'x')}) {
        std::string secret = original;
        const char* buffer = secret.data();
        wipeText(secret);
        EXPECT_TRUE(secret.empty());
        EXPECT_EQ(secret.data(), buffer) << "the buffer was replaced, not wiped";
        EXPECT_EQ(bufferNow(buffer, original.size()), std::string(original.size(), '\0'));
    }
}

TEST(WipeText, WipesWhenTheScopeIsLeftByAnException) {
    std::string secret(64, 's');
    const char* buffer = secret.data();
    try {
        const WipeOnExit wipe(secret);
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(bufferNow(buffer, 64), std::string(64, '\0'));
}

}  // namespace
}  // namespace selvane::engine
