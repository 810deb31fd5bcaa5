// Who may open a container, and the result code everyone else gets, in the
// order callers rely on.
#include "engine_test_support.h"

#include "header.h"

namespace selvane::engine::testing {
namespace {

class Access : public EngineTest {};

// One row holds the options to seal with, the options to open with, and the code decryptBuffer
// must return.
struct Case {
    const char* name;
    EncryptOptions encrypt;
    DecryptOptions decrypt;
    int expected;
};

TEST_F(Access, DecisionTable) {
    const std::int64_t later = 4102444800;  // 2100-01-01
    const Case cases[] = {
        {"listed computer", forIds({"a", "b"}), as("b"), kOk},
        {"computer not listed", forIds({"a", "b"}), as("c"), kNotForThisComputer},
        {"computer not listed, password given", forIds({"a"}, "pw"), as("c", "pw"), kNotForThisComputer},
        {"id is not a prefix match", forIds({"abc"}), as("ab"), kNotForThisComputer},
        {"listed, password missing", forIds({"a"}, "pw"), as("a"), kPasswordRequired},
        {"listed, password wrong", forIds({"a"}, "pw"), as("a", "pW"), kWrongPassword},
        {"listed, password right", forIds({"a"}, "pw"), as("a", "pw"), kOk},
        {"password only, any computer", forPassword("pw"), as("anything", "pw"), kOk},
        {"password only, none given", forPassword("pw"), as("anything"), kPasswordRequired},
        {"password only, wrong", forPassword("pw"), as("anything", "wrong"), kWrongPassword},
        {"no password set, one given anyway", forIds({"a"}), as("a", "unused"), kOk},
        {"within the access period", forIds({"a"}, "", 2), as("a", "", std::nullopt), kOk},
        {"access period over", forIds({"a"}, "", 2), as("a", "", later), kExpired},
        {"no limit never expires", forIds({"a"}), as("a", "", later), kOk},
        {"expiry checked after the password", forIds({"a"}, "pw", 1), as("a", "bad", later), kWrongPassword},
        {"password only, expired", forPassword("pw", 1), as("x", "pw", later), kExpired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row seals afresh, so the rows share no container.
        const Bytes container = seal(textBytes("the document"), c.encrypt);
        // A non-empty starting value shows whether a failed decryption touched the output.
        Bytes out{1, 2, 3};
        EXPECT_EQ(decryptBuffer(container, out, c.decrypt), c.expected);
        if (c.expected != kOk) {
            EXPECT_EQ(out, (Bytes{1, 2, 3}));  // left alone on failure
        }
    }
}

TEST_F(Access, ExpiryBoundaryIsTheExpiryInstant) {
    const Bytes container = seal(textBytes("x"), forIds({"a"}, "", 3));
    // The expiry is read back from the sealed header rather than computed, so the test does not
    // hang on the clock.
    ContainerInfo info;
    ASSERT_EQ(inspectBuffer(container, info), kOk);
    Bytes out;
    EXPECT_EQ(decryptBuffer(container, out, as("a", "", info.expiresAt - 1)), kOk);
    // The boundary is exclusive: expiresAt itself already counts as expired, one second before
    // does not, and createdAt opens.
    EXPECT_EQ(decryptBuffer(container, out, as("a", "", info.expiresAt)), kExpired);
    EXPECT_EQ(decryptBuffer(container, out, as("a", "", info.createdAt)), kOk);
}

TEST_F(Access, InfoComesOnlyFromAnAuthenticatedHeader) {
    const Bytes container = seal(textBytes("x"), forIds({"a"}, "pw", 1));
    writeAll(path("doc.qrn"), container);
    const std::int64_t later = 4102444800;
    // Runs the same checks through decryptFile and decryptBuffer, which both go through
    // reportInfo.
    for (bool viaFile : {false, true}) {
        auto open = [&](const DecryptOptions& options, ContainerInfo& info) {
            Bytes out;
            return viaFile ? decryptFile(path("doc.qrn"), path("doc"), options, &info)
                           : decryptBuffer(container, out, options, &info);
        };
        ContainerInfo info;
        info.originalExtension = "untouched";
        EXPECT_EQ(open(as("b", "pw"), info), kNotForThisComputer);
        EXPECT_EQ(open(as("a", "wrong"), info), kWrongPassword);
        // Neither refusal wrote info, so the marker value survives.
        EXPECT_EQ(info.originalExtension, "untouched");
        // kExpired still came from an authenticated header, so info is filled; an access period of
        // 1 shows up as 86400 seconds.
        EXPECT_EQ(open(as("a", "pw", later), info), kExpired);
        EXPECT_EQ(info.computerIds, std::vector<std::string>{"a"});
        EXPECT_EQ(info.expiresAt, info.createdAt + 86400);
    }
}

TEST_F(Access, DefaultIdentityIsThisComputer) {
    const Bytes container = seal(textBytes("mine"), forIds({hostIdText()}));
    Bytes out;
    // Default options name no computer, and the result shows they match hostIdText().
    EXPECT_EQ(decryptBuffer(container, out, DecryptOptions{}), kOk);
    EXPECT_EQ(out, textBytes("mine"));
    // The appended character changes the length, so the id cannot match.
    const Bytes foreign = seal(textBytes("theirs"), forIds({hostIdText() + "0"}));
    EXPECT_EQ(decryptBuffer(foreign, out, DecryptOptions{}), kNotForThisComputer);
}

TEST_F(Access, RefusedEncryptions) {
    // This one-byte value must survive every refusal.
    Bytes container{9};
    EncryptOptions tooLong = forIds({std::string(256, 'a')});
    EncryptOptions longExtension = forIds({"a"});
    longExtension.originalExtension = std::string(256, 'x');
    // An expiry alone is no key holder. An empty id, or an id or extension of 256 bytes (one past
    // the one-byte length), is a bad argument.
    const std::pair<EncryptOptions, int> cases[] = {
        {EncryptOptions{}, kNoKeyHolder},
        {forIds({}, "", 5), kNoKeyHolder},
        {forIds({"a", ""}), kBadArguments},
        {tooLong, kBadArguments},
        {longExtension, kBadArguments},
    };
    writeAll(path("doc.txt"), textBytes("doc"));
    for (const auto& [options, expected] : cases) {
        EXPECT_EQ(encryptBuffer(textBytes("doc"), container, options), expected);
        EXPECT_EQ(container, Bytes{9});
        EXPECT_EQ(encryptFile(path("doc.txt"), path("doc.txt.qrn"), options), expected);
        // A refused encryptFile leaves neither a container nor a temporary in the folder.
        EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"doc.txt"});
    }
}

TEST_F(Access, FileArgumentsAndInputs) {
    writeAll(path("doc.txt"), textBytes("doc"));
    EXPECT_EQ(encryptFile("", path("x.qrn"), forIds({"a"})), kBadArguments);
    EXPECT_EQ(encryptFile(path("doc.txt"), "", forIds({"a"})), kBadArguments);
    EXPECT_EQ(decryptFile("", path("x"), as("a")), kBadArguments);
    EXPECT_EQ(encryptFile(path("absent.txt"), path("x.qrn"), forIds({"a"})), kIoError);
    EXPECT_EQ(decryptFile(path("absent.qrn"), path("x"), as("a")), kIoError);
    // A folder as input fails in InputFile, which refuses directories.
    EXPECT_EQ(encryptFile(dir(), path("x.qrn"), forIds({"a"})), kIoError);
    EXPECT_EQ(encryptFile(path("doc.txt"), path("no-such-folder/x.qrn"), forIds({"a"})), kIoError);
    EXPECT_EQ(encryptFile(path("doc.txt"), path("doc.txt.qrn"), forIds({"a"})), kOk);
    // A folder as output cannot be replaced, so decryption reports kIoError.
    EXPECT_EQ(decryptFile(path("doc.txt.qrn"), dir(), as("a")), kIoError);
}

TEST_F(Access, ThingsThatAreNotContainers) {
    Bytes out{7};
    // The inputs are empty input, text with the wrong magic, and the magic alone, which is shorter
    // than a prefix.
    const Bytes notContainers[] = {{}, textBytes("plain text, long enough to hold a header prefix"),
                                   Bytes(detail::kMagic.begin(), detail::kMagic.end())};
    for (const Bytes& input : notContainers) {
        EXPECT_EQ(decryptBuffer(input, out, as("a")), kNotAContainer);
        EXPECT_EQ(out, Bytes{7});
    }
}

TEST_F(Access, ContainerWithoutEntries) {
    detail::Header header;
    // A default Header has no entries and no password use, so its zero scrypt parameters pass
    // decodeBody.
    const detail::Bytes headerBytes = detail::encodeHeader(header);
    Bytes container(headerBytes.begin(), headerBytes.end());
    // Zero bytes appended for the MAC and a tag let readHeader finish, so the empty entry list
    // decides the result.
    container.resize(container.size() + detail::kMacSize + detail::kTagSize);
    Bytes out;
    // A password does not help when no entry exists; the code is kNoEntries.
    EXPECT_EQ(decryptBuffer(container, out, as("a", "pw")), kNoEntries);
}

TEST_F(Access, UnknownVersionOrCipherIsUnsupported) {
    Bytes container = seal(textBytes("doc"), forIds({"a"}));
    Bytes out;
    // Byte 8 is the format version and byte 9 the cipher, and 2 is unknown for both.
    for (std::size_t offset : {std::size_t{8}, std::size_t{9}}) {
        Bytes changed = container;
        changed[offset] = 2;
        EXPECT_EQ(decryptBuffer(changed, out, as("a")), kUnsupported) << offset;
    }
}

}  // namespace
}  // namespace selvane::engine::testing
