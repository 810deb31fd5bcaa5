// The encryption exports: file and buffer forms, listing, identity.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "selvane/engine/engine.h"
#include "support/sdk_test_support.h"

namespace selvane::sdk::testing {
namespace {

// Formats the host id in lower-case hexadecimal, the form Computer IDs take in these tests; 16
// bytes holds eight hex digits and the terminator.
std::string thisComputer() {
    char text[16];
    std::snprintf(text, sizeof text, "%x", GetHostID(nullptr));
    return text;
}

// A foreign Computer ID: this computer's with one more digit.
std::string otherComputer() { return thisComputer() + "1"; }

// The listing's return code, with copies of the ids it listed.
struct HostIds {
    int code = 0;
    std::vector<std::string> ids;
};

// Copies the listed ids, then releases each string with free and the array with delete[], the same
// way ListingGrowsTheCallersArray releases them.
HostIds listHostIds(const std::string& path) {
    char** ids = nullptr;
    int count = 0;
    HostIds result;
    // ids and count are passed by reference, so the call can grow the array and raise count.
    result.code = GetEncryptedDocumentHostIDs(path.c_str(), ids, count, nullptr);
    for (int i = 0; i < count; ++i) {
        result.ids.emplace_back(ids[i]);
        std::free(ids[i]);
    }
    delete[] ids;
    return result;
}

class EncryptionEntryPoints : public ::testing::Test {
protected:
    // Every test starts with the plain document on disk; the container and decrypted files are
    // made by the tests themselves.
    void SetUp() override { writeFile(document(), kText); }
    std::string document() const { return folder_.file("report.txt"); }
    std::string container() const { return folder_.file("report.txt.qrn"); }
    std::string decrypted() const { return folder_.file("decrypted.txt"); }

    // Opens the container into decrypted.txt; a null password means none is given.
    int decrypt(const char* password) { return SelvDecryptFile(container().c_str(), decrypted().c_str(), password); }

    static constexpr const char* kText = "quarterly figures\n";
    TempFolder folder_;
};

TEST_F(EncryptionEntryPoints, EveryFileFormEncryptsForTheIdsItIsGiven) {
    const std::string mine = thisComputer(), other = otherComputer();
    // The same two ids, the other computer's first, are given as a vector, as a C array, and
    // through contacts. The contact list also holds a contact without a Computer ID.
    std::vector<char*> idVector = {const_cast<char*>(other.c_str()), const_cast<char*>(mine.c_str())};
    const char* idArray[] = {other.c_str(), mine.c_str()};
    std::vector<AddressBook::ContactInfo*> contacts = {
        newContact({"Ann", "Lee", "a@x.y", other, "Home"}),
        newContact({"Nid", "Less", "n@x.y", std::nullopt, "Home"}),  // names no computer
        newContact({"Me", "Self", "me@x.y", mine, "Office"})};

    struct Form {
        const char* name;
        std::function<int()> encrypt;
    };
    const std::vector<Form> forms = {
        {"array", [&] { return SelvEncryptFile(document().c_str(), container().c_str(), 0, idArray, 2, nullptr, ""); }},
        {"vector", [&] { return SelvEncryptFile(document().c_str(), container().c_str(), 0, &idVector, "", nullptr); }},
        {"contacts", [&] { return SelvEncryptFile(document().c_str(), container().c_str(), 0, &contacts, nullptr, nullptr); }},
    };
    // Removing the outputs first makes each form write a fresh container and a fresh decrypted
    // file.
    for (const auto& form : forms) {
        std::remove(container().c_str());
        std::remove(decrypted().c_str());
        ASSERT_EQ(form.encrypt(), 0) << form.name;
        const auto listed = listHostIds(container());
        EXPECT_EQ(listed.code, 0) << form.name;
        // Ids are listed in the order given, and the contact without a Computer ID adds nothing.
        EXPECT_EQ(listed.ids, (std::vector<std::string>{other, mine})) << form.name;
        // This computer's id is among the recipients, so the container opens here with no
        // password.
        EXPECT_EQ(decrypt(nullptr), 0) << form.name;
        EXPECT_EQ(readFile(decrypted()), kText) << form.name;
    }
    for (auto* c : contacts) deleteContact(c);
}

TEST_F(EncryptionEntryPoints, PasswordCodesLetCallersAskAgain) {
    const std::string mine = thisComputer();
    const char* ids[] = {mine.c_str()};
    ASSERT_EQ(SelvEncryptFile(document().c_str(), container().c_str(), 0, ids, 1, "s3cret", nullptr), 0);
    // No password and an empty one both give 19, a wrong one 18, so a caller can tell "ask for it"
    // from "ask again".
    EXPECT_EQ(decrypt(nullptr), 19);
    EXPECT_EQ(decrypt(""), 19);
    EXPECT_EQ(decrypt("wrong"), 18);
    EXPECT_EQ(decrypt("s3cret"), 0);
    EXPECT_EQ(readFile(decrypted()), kText);
}

TEST_F(EncryptionEntryPoints, EmptyContactListWithPasswordIsForThePasswordAlone) {
    const std::vector<AddressBook::ContactInfo*> none;
    ASSERT_EQ(SelvEncryptFile(document().c_str(), container().c_str(), 0, &none, "only-this", nullptr), 0);
    const auto listed = listHostIds(container());
    EXPECT_EQ(listed.code, 26);  // the password entry is not a Computer-ID entry
    EXPECT_TRUE(listed.ids.empty());
    EXPECT_EQ(decrypt(nullptr), 19);
    EXPECT_EQ(decrypt("only-this"), 0);
}

TEST_F(EncryptionEntryPoints, ContainerForAnotherComputerDoesNotOpenHere) {
    const std::string other = otherComputer();
    const char* ids[] = {other.c_str()};
    ASSERT_EQ(SelvEncryptFile(document().c_str(), container().c_str(), 0, ids, 1, nullptr, nullptr), 0);
    // Only the other computer's id is a recipient, so decrypting here fails, with none of the
    // password codes and not 14.
    const int code = decrypt(nullptr);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, 14);
    EXPECT_NE(code, 18);
    EXPECT_NE(code, 19);
}

TEST_F(EncryptionEntryPoints, DaysSetTheAccessPeriodAndZeroOrLessMeansNone) {
    const std::string mine = thisComputer();
    const char* ids[] = {mine.c_str()};
    // Three days, zero and a negative count; the last two must record no expiry.
    for (int days : {3, 0, -5}) {
        ASSERT_EQ(SelvEncryptFile(document().c_str(), container().c_str(), days, ids, 1, nullptr, nullptr), 0);
        engine::ContainerInfo info;
        ASSERT_EQ(engine::inspect(container(), info), 0);
        if (days > 0) {
            // For 3 days the gap between expiry and creation is 3 × 86400 = 259200 seconds.
            EXPECT_EQ(info.expiresAt - info.createdAt, days * 86400) << days;
        } else {
            EXPECT_EQ(info.expiresAt, 0) << days;
        }
    }
}

TEST_F(EncryptionEntryPoints, MissingPathsAreBadArguments) {
    const std::string mine = thisComputer();
    const char* ids[] = {mine.c_str()};
    const std::string doc = document(), out = container();
    struct Paths {
        const char* in;
        const char* out;
    };
    // A null or empty path, for input or for output, is rejected by both file exports with -1.
    for (const Paths& p : {Paths{nullptr, out.c_str()}, Paths{"", out.c_str()}, Paths{doc.c_str(), nullptr},
                           Paths{doc.c_str(), ""}}) {
        EXPECT_EQ(SelvEncryptFile(p.in, p.out, 0, ids, 1, nullptr, nullptr), -1);
        EXPECT_EQ(SelvDecryptFile(p.in, p.out, nullptr), -1);
    }
    char** array = nullptr;
    int count = 0;
    EXPECT_EQ(GetEncryptedDocumentHostIDs(nullptr, array, count, nullptr), -1);
    EXPECT_EQ(GetEncryptedDocumentHostIDs("", array, count, nullptr), -1);
    // The rejected listing leaves the caller's array as it was.
    EXPECT_EQ(array, nullptr);
}

TEST_F(EncryptionEntryPoints, ListingAPlainOrMissingFileLeavesTheArrayAlone) {
    for (const std::string& path : {document(), folder_.file("absent.qrn")}) {
        char** ids = nullptr;
        int count = -3;  // a negative count on entry starts from 0
        const int code = GetEncryptedDocumentHostIDs(path.c_str(), ids, count, nullptr);
        // Either 25 or 2 is accepted for both the plain file and the missing one; in every case
        // nothing is listed and count ends at zero.
        EXPECT_TRUE(code == 25 || code == 2) << path << " gave " << code;
        EXPECT_EQ(ids, nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(EncryptionEntryPoints, ListingGrowsTheCallersArray) {
    const char* ids[] = {"a1", "b2", "c3"};
    ASSERT_EQ(SelvEncryptFile(document().c_str(), container().c_str(), 0, ids, 3, nullptr, nullptr), 0);
    // The array already holds one strdup'ed string; the listing keeps it and appends after it, so
    // count goes from 1 to 4.
    char** array = new char*[1]{strdup("earlier")};
    int count = 1;
    ASSERT_EQ(GetEncryptedDocumentHostIDs(container().c_str(), array, count, nullptr), 0);
    ASSERT_EQ(count, 4);
    const std::vector<std::string> got(array, array + count);
    EXPECT_EQ(got, (std::vector<std::string>{"earlier", "a1", "b2", "c3"}));
    for (int i = 0; i < count; ++i) std::free(array[i]);
    delete[] array;
}

TEST(HostId, IsStableNonZeroAndTheEnginesValue) {
    const unsigned int id = GetHostID(nullptr);
    EXPECT_NE(id, 0u);
    // The argument plays no part: any value returns the same id.
    EXPECT_EQ(GetHostID("ignored"), id);
    EXPECT_EQ(id, engine::hostId());
}

// ---- Buffers ---------------------------------------------------------------

class BufferEntryPoints : public ::testing::Test {
protected:
    // TMP points at an empty scratch folder so the tests can check that nothing is written there;
    // TearDown restores the old value, or removes TMP when there was none, for later tests.
    void SetUp() override {
        const char* tmp = std::getenv("TMP");
        savedTmp_ = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        setenv("TMP", tmpFolder_.path().c_str(), 1);
    }
    void TearDown() override {
        if (savedTmp_) {
            setenv("TMP", savedTmp_->c_str(), 1);
        } else {
            unsetenv("TMP");
        }
    }
    bool tmpFolderIsEmpty() const { return std::filesystem::is_empty(tmpFolder_.path()); }

    // Seventeen bytes with an embedded zero byte and a high byte, so a round trip must treat the
    // data as bytes; the explicit length keeps the zero from ending the string.
    const std::string document_ = std::string("binary\0document\xff", 17);
    TempFolder tmpFolder_;
    std::optional<std::string> savedTmp_;
};

// Output slot for the buffer exports. The size starts at -7 so an untouched value stands out, and
// the destructor frees whatever pointer was stored.
struct Buffer {
    void* data = nullptr;
    int size = -7;
    ~Buffer() { std::free(data); }
    std::string bytes() const { return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)); }
};

TEST_F(BufferEntryPoints, EveryFormRoundTripsInMemoryWithoutScratchFiles) {
    const std::string mine = thisComputer();
    const char* idArray[] = {mine.c_str()};
    std::vector<char*> idVector = {const_cast<char*>(mine.c_str())};
    std::vector<AddressBook::ContactInfo*> contacts = {newContact({"Me", "Self", "me@x.y", mine, "Home"})};
    struct Form {
        const char* name;
        std::function<int(Buffer&)> encrypt;
    };
    const void* data = document_.data();
    const int size = static_cast<int>(document_.size());
    const std::vector<Form> forms = {
        {"array", [&](Buffer& b) { return SelvEncryptBLOB(data, size, &b.data, &b.size, idArray, 1, nullptr, ""); }},
        {"vector", [&](Buffer& b) { return SelvEncryptBLOB(data, size, &b.data, &b.size, &idVector, nullptr, nullptr); }},
        {"contacts", [&](Buffer& b) { return SelvEncryptBLOB(data, size, &b.data, &b.size, &contacts, "", nullptr); }},
    };
    for (const auto& form : forms) {
        Buffer sealed;
        ASSERT_EQ(form.encrypt(sealed), 0) << form.name;
        ASSERT_NE(sealed.data, nullptr);
        // The container must be longer than the document it holds.
        EXPECT_GT(sealed.size, size);
        Buffer opened;
        ASSERT_EQ(SelvDecryptBLOB(sealed.data, sealed.size, &opened.data, &opened.size, nullptr, nullptr), 0);
        EXPECT_EQ(opened.bytes(), document_) << form.name;
    }
    deleteContact(contacts[0]);
    // Nothing may appear in TMP or as garbage.tmp files in the working directory.
    EXPECT_TRUE(tmpFolderIsEmpty());
    EXPECT_FALSE(std::filesystem::exists("garbage.tmp"));
    EXPECT_FALSE(std::filesystem::exists("garbage.tmp.qrn"));
}

TEST_F(BufferEntryPoints, BufferContainersHaveNoTimeLimit) {
    const std::string mine = thisComputer();
    const char* ids[] = {mine.c_str()};
    Buffer sealed;
    ASSERT_EQ(SelvEncryptBLOB(document_.data(), static_cast<int>(document_.size()), &sealed.data, &sealed.size, ids,
                              1, nullptr, nullptr),
              0);
    std::vector<std::uint8_t> plain;
    engine::ContainerInfo info;
    engine::DecryptOptions later;
    // Decrypting as if 400 days had passed would fail under any shorter expiry, and expiresAt of 0
    // shows none was set.
    later.now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count() + 400LL * 86400;
    const auto* bytes = static_cast<const std::uint8_t*>(sealed.data);
    // Decrypting through the engine directly lets the test choose the current time and read the
    // container's fields.
    ASSERT_EQ(engine::decryptBuffer({bytes, static_cast<std::size_t>(sealed.size)}, plain, later, &info), 0);
    EXPECT_EQ(info.expiresAt, 0);
}

TEST_F(BufferEntryPoints, PasswordOnlyBufferAsksForItsPassword) {
    Buffer sealed;
    // A null id list with count 0 plus a password makes a password-only container; the cast picks
    // the C-array form.
    ASSERT_EQ(SelvEncryptBLOB(document_.data(), static_cast<int>(document_.size()), &sealed.data, &sealed.size,
                              static_cast<const char**>(nullptr), 0, "pw", nullptr),
              0);
    for (const auto& [password, code] : std::vector<std::pair<const char*, int>>{{nullptr, 19}, {"nope", 18}, {"pw", 0}}) {
        Buffer opened;
        EXPECT_EQ(SelvDecryptBLOB(sealed.data, sealed.size, &opened.data, &opened.size, password, nullptr), code);
        if (code == 0) {
            EXPECT_EQ(opened.bytes(), document_);
        }
    }
}

// Each call gets out pointing at a local sentinel and size set to 1234, and after a failure both
// must be unchanged.
TEST_F(BufferEntryPoints, FailuresLeaveTheOutputsUntouched) {
    int sentinel = 0;
    const std::string notAContainer = "just some text, not a container";
    struct Case {
        const char* name;
        std::function<int(void**, int*)> call;
        std::optional<int> code;  // nullopt: any failure
    };
    const std::vector<Case> cases = {
        {"decrypt plain bytes",
         [&](void** out, int* size) {
             return SelvDecryptBLOB(notAContainer.data(), static_cast<int>(notAContainer.size()), out, size, nullptr,
                                    nullptr);
         },
         25},
        {"encrypt for nobody",
         [&](void** out, int* size) {
             // No ids and no password leave nobody to open the container, so encryption must fail;
             // any nonzero code is accepted.
             return SelvEncryptBLOB(document_.data(), 5, out, size, static_cast<const char**>(nullptr), 0, nullptr,
                                    nullptr);
         },
         std::nullopt},
        {"null data with a size",
         [&](void** out, int* size) { return SelvDecryptBLOB(nullptr, 10, out, size, nullptr, nullptr); }, -1},
        {"negative size",
         [&](void** out, int* size) {
             // A negative size is rejected with -1 even though a password is given.
             return SelvEncryptBLOB(document_.data(), -1, out, size, static_cast<const char**>(nullptr), 0, "pw",
                                    nullptr);
         },
         -1},
    };
    for (const auto& c : cases) {
        void* out = &sentinel;
        int size = 1234;
        const int code = c.call(&out, &size);
        if (c.code) {
            EXPECT_EQ(code, *c.code) << c.name;
        } else {
            EXPECT_NE(code, 0) << c.name;
        }
        EXPECT_EQ(out, &sentinel) << c.name;
        EXPECT_EQ(size, 1234) << c.name;
    }
    // A null output pointer is rejected with -1 as well.
    EXPECT_EQ(SelvDecryptBLOB(notAContainer.data(), 3, nullptr, &sentinel, nullptr, nullptr), -1);
    EXPECT_TRUE(tmpFolderIsEmpty());
}

TEST_F(BufferEntryPoints, WorkWithoutTmpBecauseNothingGoesThroughFiles) {
    // TearDown still restores the saved TMP value after this unset.
    unsetenv("TMP");
    Buffer sealed;
    ASSERT_EQ(SelvEncryptBLOB(document_.data(), static_cast<int>(document_.size()), &sealed.data, &sealed.size,
                              static_cast<const char**>(nullptr), 0, "pw", nullptr),
              0);
    Buffer opened;
    ASSERT_EQ(SelvDecryptBLOB(sealed.data, sealed.size, &opened.data, &opened.size, "pw", nullptr), 0);
    EXPECT_EQ(opened.bytes(), document_);
}

TEST_F(BufferEntryPoints, EmptyDocumentRoundTrips) {
    Buffer sealed;
    // Null data with size 0 is accepted as an empty document.
    ASSERT_EQ(SelvEncryptBLOB(nullptr, 0, &sealed.data, &sealed.size, static_cast<const char**>(nullptr), 0, "pw",
                              nullptr),
              0);
    Buffer opened;
    ASSERT_EQ(SelvDecryptBLOB(sealed.data, sealed.size, &opened.data, &opened.size, "pw", nullptr), 0);
    // The empty document opens into a non-null buffer whose size is 0.
    EXPECT_NE(opened.data, nullptr);
    EXPECT_EQ(opened.size, 0);
}

}  // namespace
}  // namespace selvane::sdk::testing
