// A password costs one scrypt run per process, however many files use it.
#include "engine_test_support.h"

#include "password_keys.h"

namespace selvane::engine::testing {
namespace {

class PasswordKeys : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        detail::forgetPasswordKeys();
    }
    std::uint64_t runs() const { return detail::scryptRunCount(); }
};

TEST_F(PasswordKeys, ABatchUnderOnePasswordDerivesOnce) {
    const std::uint64_t start = runs();
    std::vector<Bytes> containers;
    for (int i = 0; i < 25; ++i)
        containers.push_back(seal(patternBytes(100, i), i % 2 ? forPassword("batch pw") : forIds({"a"}, "batch pw")));
    EXPECT_EQ(runs() - start, 1u);

    // Opening them in the same process reuses the key as well.
    Bytes out;
    for (int i = 0; i < 25; ++i) ASSERT_EQ(decryptBuffer(containers[i], out, as("a", "batch pw")), kOk);
    EXPECT_EQ(runs() - start, 1u);

    // A fresh process (an empty cache) pays once for the shared salt.
    detail::forgetPasswordKeys();
    for (int i = 0; i < 25; ++i) ASSERT_EQ(decryptBuffer(containers[i], out, as("a", "batch pw")), kOk);
    EXPECT_EQ(runs() - start, 2u);
}

TEST_F(PasswordKeys, EachPasswordAndEachSaltIsItsOwnDerivation) {
    const std::uint64_t start = runs();
    seal(textBytes("x"), forPassword("one"));
    seal(textBytes("x"), forPassword("two"));
    seal(textBytes("x"), forPassword("one"));
    EXPECT_EQ(runs() - start, 2u);

    const Bytes container = seal(textBytes("x"), forPassword("one"));
    Bytes out;
    EXPECT_EQ(decryptBuffer(container, out, as("z", "wrong")), kWrongPassword);
    EXPECT_EQ(decryptBuffer(container, out, as("z", "wrong")), kWrongPassword);
    EXPECT_EQ(runs() - start, 3u);  // the wrong password is derived once too
    EXPECT_EQ(decryptBuffer(container, out, as("z", "one")), kOk);
    EXPECT_EQ(runs() - start, 3u);
}

TEST_F(PasswordKeys, NoPasswordNoDerivation) {
    const std::uint64_t start = runs();
    const Bytes container = seal(textBytes("x"), forIds({"a"}));
    Bytes out;
    EXPECT_EQ(decryptBuffer(container, out, as("a", "ignored")), kOk);
    EXPECT_EQ(decryptBuffer(seal(textBytes("x"), forPassword("pw")), out, as("a")), kPasswordRequired);
    EXPECT_EQ(runs() - start, 1u);  // only the encryption above
}

}  // namespace
}  // namespace selvane::engine::testing
