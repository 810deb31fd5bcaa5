// Loads libSelvane_API.so at run time the way a host program does and binds
// every export by its decorated name, so a changed signature breaks here.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "support/sdk_test_support.h"

namespace selvane::sdk::testing {
namespace {

namespace fs = std::filesystem;
using ContactVector = std::vector<AddressBook::ContactInfo*>;

// The decorated names host programs bind to.
constexpr const char* kGetContacts = "_Z11GetContactsPKcS0_";
// Each name must appear exactly in the nm listing checked below, and bindAll looks each one up
// with dlsym, so a renamed or retyped export fails both checks.
constexpr const char* kGetContactInfosFromEmail = "_Z24GetContactInfosFromEmailPKcS0_S0_";
constexpr const char* kGetContactID = "_Z12GetContactIDPKcS0_S0_";
constexpr const char* kGetContactInfo = "_Z14GetContactInfoPKcS0_S0_";
constexpr const char* kGetContactInfos = "_Z15GetContactInfosPKSt6vectorIPcSaIS0_EEPKcS6_";
constexpr const char* kGetDefaultAddressBookLocation = "_Z29GetDefaultAddressBookLocationv";
constexpr const char* kEncryptFileArray = "_Z15SelvEncryptFilePKcS0_iPS0_iS0_S0_";
constexpr const char* kEncryptFileVector = "_Z15SelvEncryptFilePKcS0_iPKSt6vectorIPcSaIS2_EES0_S0_";
constexpr const char* kEncryptFileContacts =
    "_Z15SelvEncryptFilePKcS0_iPKSt6vectorIPN11AddressBook11ContactInfoESaIS4_EES0_S0_";
constexpr const char* kDecryptFile = "_Z15SelvDecryptFilePKcS0_S0_";
constexpr const char* kEncryptBlobArray = "_Z15SelvEncryptBLOBPKviPPvPiPPKciS5_S5_";
constexpr const char* kEncryptBlobVector = "_Z15SelvEncryptBLOBPKviPPvPiPKSt6vectorIPcSaIS5_EEPKcSB_";
constexpr const char* kEncryptBlobContacts =
    "_Z15SelvEncryptBLOBPKviPPvPiPKSt6vectorIPN11AddressBook11ContactInfoESaIS7_EEPKcSD_";
constexpr const char* kDecryptBlob = "_Z15SelvDecryptBLOBPKviPPvPiPKcS5_";
constexpr const char* kGetEncryptedDocumentHostIDs = "_Z27GetEncryptedDocumentHostIDsPKcRPPcRiS0_";
constexpr const char* kGetHostID = "_Z9GetHostIDPKc";

// Every export, bound through its decorated name to a pointer of the declared type.
struct Sdk {
    // The cast fixes the exact pointer type, picking this signature should the name be overloaded;
    // the other decltype members take their type straight from the declaration.
    decltype(static_cast<std::vector<char*> const* (*)(char const*, char const*)>(&GetContacts)) getContacts;
    decltype(&GetContactInfosFromEmail) getContactInfosFromEmail;
    decltype(&GetContactID) getContactId;
    decltype(&GetContactInfo) getContactInfo;
    decltype(&GetContactInfos) getContactInfos;
    decltype(&GetDefaultAddressBookLocation) getDefaultAddressBookLocation;
    // The file and buffer encryption entry points each come in three exports that share a name and
    // differ in how recipients are passed (an array with a count, a vector of strings, or a vector
    // of records). Their pointer types are therefore written out rather than taken with decltype.
    int (*encryptFileArray)(char const*, char const*, int, char const**, int, char const*, char const*);
    int (*encryptFileVector)(char const*, char const*, int, std::vector<char*> const*, char const*, char const*);
    int (*encryptFileContacts)(char const*, char const*, int, ContactVector const*, char const*, char const*);
    decltype(&SelvDecryptFile) decryptFile;
    int (*encryptBlobArray)(void const*, int, void**, int*, char const**, int, char const*, char const*);
    int (*encryptBlobVector)(void const*, int, void**, int*, std::vector<char*> const*, char const*, char const*);
    int (*encryptBlobContacts)(void const*, int, void**, int*, ContactVector const*, char const*, char const*);
    decltype(&SelvDecryptBLOB) decryptBlob;
    decltype(&GetEncryptedDocumentHostIDs) getEncryptedDocumentHostIds;
    decltype(&GetHostID) getHostId;
};

// reinterpret_cast turns dlsym's void pointer into the slot's function pointer type, as POSIX
// permits. A failed ASSERT returns only from bind, so bindAll goes on with the remaining names and
// that slot stays null.
template <class Fn>
void bind(void* library, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(dlsym(library, name));
    ASSERT_NE(slot, nullptr) << name << ": " << dlerror();
}

// Kept mapped after dlclose, as host programs keep the library for their
// lifetime: the engine's once-per-process OpenSSL objects stay reachable.
class LoadedLibrary {
public:
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails inside dlopen.
    // RTLD_LOCAL keeps the library's symbols from serving later loads. A failed load leaves the
    // handle null, and callers check it and read dlerror().
    explicit LoadedLibrary(const fs::path& file) : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}
    ~LoadedLibrary() {
        // Skipped after a failed load, which has nothing to close.
        if (handle_ != nullptr) dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    void* handle() const { return handle_; }

private:
    void* handle_;
};

void bindAll(void* library, Sdk& sdk) {
    bind(library, kGetContacts, sdk.getContacts);
    bind(library, kGetContactInfosFromEmail, sdk.getContactInfosFromEmail);
    bind(library, kGetContactID, sdk.getContactId);
    bind(library, kGetContactInfo, sdk.getContactInfo);
    bind(library, kGetContactInfos, sdk.getContactInfos);
    bind(library, kGetDefaultAddressBookLocation, sdk.getDefaultAddressBookLocation);
    bind(library, kEncryptFileArray, sdk.encryptFileArray);
    bind(library, kEncryptFileVector, sdk.encryptFileVector);
    bind(library, kEncryptFileContacts, sdk.encryptFileContacts);
    bind(library, kDecryptFile, sdk.decryptFile);
    bind(library, kEncryptBlobArray, sdk.encryptBlobArray);
    bind(library, kEncryptBlobVector, sdk.encryptBlobVector);
    bind(library, kEncryptBlobContacts, sdk.encryptBlobContacts);
    bind(library, kDecryptBlob, sdk.decryptBlob);
    bind(library, kGetEncryptedDocumentHostIDs, sdk.getEncryptedDocumentHostIds);
    bind(library, kGetHostID, sdk.getHostId);
}

std::string folderOf(const fs::path& file) { return file.parent_path().string() + "/"; }

// Runs with another working folder and puts the old one back.
class WorkingFolder {
public:
    // The old folder is saved before the change; if the change throws, the object never exists and
    // the working folder is left as it was.
    explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(saved_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path saved_;
};

TEST(LibraryExports, AreExactlyTheEntryPointsUnderTheirDecoratedNames) {
    // -D --defined-only lists only the dynamic symbols the library itself defines, one per line as
    // address, type and name.
    const std::string command = std::string(SELVANE_NM) + " -D --defined-only " + SELVANE_API_LIBRARY;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe) != nullptr) {
        std::istringstream fields(line.data());
        std::string address, type, name;
        // A line with fewer than three fields leaves name empty and is skipped.
        fields >> address >> type >> name;
        if (!name.empty()) exported.insert(name);
    }
    // pclose returns the command's wait status, so 0 means nm ran and exited with status 0.
    ASSERT_EQ(pclose(pipe), 0) << command;
    const std::set<std::string> expected = {
        kGetContacts,       kGetContactInfosFromEmail, kGetContactID,       kGetContactInfo,
        kGetContactInfos,   kGetDefaultAddressBookLocation, kEncryptFileArray, kEncryptFileVector,
        kEncryptFileContacts, kDecryptFile,          kEncryptBlobArray,  kEncryptBlobVector,
        kEncryptBlobContacts, kDecryptBlob,          kGetEncryptedDocumentHostIDs, kGetHostID};
    // Nothing else: the engine and its OpenSSL glue stay inside.
    EXPECT_EQ(exported, expected);
}

// A private copy of the library in its own folder, as an installed suite has it.
class InstalledCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy makes suite_ the library's own folder, kept apart from elsewhere_, which the
        // tests use as the working folder.
        library_ = suite_.path() / "libSelvane_API.so";
        fs::copy_file(SELVANE_API_LIBRARY, library_);
        loaded_ = std::make_unique<LoadedLibrary>(library_);
        ASSERT_NE(loaded_->handle(), nullptr) << dlerror();
        bindAll(loaded_->handle(), sdk_);
    }
    std::string inSuite(const std::string& name) const { return (suite_.path() / name).string(); }
    std::string thisComputer() const {
        char text[16];
        // Formats the host id as lower-case hex without padding, the text the tests pass as a
        // recipient id; snprintf cuts it at 15 characters.
        std::snprintf(text, sizeof text, "%x", sdk_.getHostId(nullptr));
        return text;
    }

    // Members are destroyed in reverse order, so loaded_ closes the library before the folders
    // holding its copy are removed.
    TempFolder suite_;
    TempFolder elsewhere_;
    fs::path library_;
    std::unique_ptr<LoadedLibrary> loaded_;
    Sdk sdk_{};
};

TEST_F(InstalledCopy, DefaultAddressBookIsBesideTheLibraryWhateverTheWorkingFolder) {
    const char* location = sdk_.getDefaultAddressBookLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(std::string(location), folderOf(library_));
    // The returned buffer must be at least PATH_MAX + 1 bytes, and the test releases it with
    // free().
    EXPECT_GE(malloc_usable_size(const_cast<char*>(location)), static_cast<std::size_t>(PATH_MAX + 1));
    std::free(const_cast<char*>(location));

    writeFile(inSuite("AddressBook.QRNA"),
              "\nAnn,Lee,ann@example.org,1a2b3c,Home\nBob,Ray,bob@example.org,abc,Laptop");
    // The working folder gets a decoy book with the same e-mail but another id, so a lookup that
    // read it would return dec0 instead of 1a2b3c.
    writeFile(elsewhere_.file("AddressBook.QRNA"), "\nDecoy,Book,ann@example.org,dec0,Home");
    WorkingFolder cwd(elsewhere_.path());

    const Contact ann{"Ann", "Lee", "ANN@EXAMPLE.ORG", "1a2b3c", "Home"};
    const Contact bob{"Bob", "Ray", "bob@example.org", "abc", "Laptop"};
    // With null arguments the book beside the library is read; ids come back in file order, and
    // e-mail lookups match regardless of case.
    EXPECT_EQ(takeStrings(sdk_.getContacts(nullptr, nullptr)), (std::vector<Field>{"1a2b3c", "abc"}));
    EXPECT_EQ(takeContacts(sdk_.getContactInfosFromEmail("Ann@Example.org", nullptr, nullptr)),
              std::vector<Contact>{ann});
    EXPECT_EQ(takeString(sdk_.getContactId("ANN@example.org", nullptr, nullptr)), "1a2b3c");
    EXPECT_EQ(takeContact(sdk_.getContactInfo("abc", nullptr, nullptr)), bob);
    char id[] = "abc";
    // The same id asked for twice yields the record only once.
    const std::vector<char*> ids = {id, id};
    EXPECT_EQ(takeContacts(sdk_.getContactInfos(&ids, nullptr, nullptr)), std::vector<Contact>{bob});
}

TEST_F(InstalledCopy, RelativePathsAreTakenFromTheLibraryFolderAndTheWorkingFolderStays) {
    writeFile(inSuite("memo.txt"), "memo");
    const std::string mine = thisComputer();
    const char* idArray[] = {mine.c_str()};
    std::vector<char*> idVector = {const_cast<char*>(mine.c_str())};
    ContactVector contacts = {newContact({"Me", "Self", "me@x.y", mine, "Home"})};
    struct Form {
        const char* name;
        const char* password;
        std::function<int(const char* in, const char* out)> encrypt;
    };
    // Each form encrypts for this computer's id; only the vector form sets a password, so only its
    // container needs one to decrypt.
    const std::vector<Form> forms = {
        {"array", nullptr,
         [&](const char* in, const char* out) { return sdk_.encryptFileArray(in, out, 0, idArray, 1, nullptr, ""); }},
        {"vector", "pw",
         [&](const char* in, const char* out) { return sdk_.encryptFileVector(in, out, 2, &idVector, "pw", nullptr); }},
        {"contacts", nullptr,
         [&](const char* in, const char* out) {
             return sdk_.encryptFileContacts(in, out, 0, &contacts, nullptr, nullptr);
         }},
    };
    WorkingFolder cwd(elsewhere_.path());
    const fs::path before = fs::current_path();
    const std::string container = inSuite("memo.txt.qrn");
    for (const auto& form : forms) {
        fs::remove(container);
        // Relative input and output names resolve against the library folder, so memo.txt is found
        // in suite_ and the container is written there.
        EXPECT_EQ(form.encrypt("memo.txt", "memo.txt.qrn"), 0) << form.name;
        EXPECT_EQ(fs::current_path(), before) << form.name;
        // A missing input fails, and after both success and failure the working folder is
        // unchanged and nothing has been written into it.
        EXPECT_NE(form.encrypt("absent.txt", "absent.txt.qrn"), 0) << form.name;
        EXPECT_EQ(fs::current_path(), before) << form.name;
        EXPECT_TRUE(fs::is_empty(elsewhere_.path())) << form.name;

        // Decryption and listing name their paths as the caller sees them.
        if (form.password != nullptr) {
            // Without its password, a password-protected container is refused with 19.
            EXPECT_EQ(sdk_.decryptFile(container.c_str(), "memo.out", nullptr), 19) << form.name;
        }
        ASSERT_EQ(sdk_.decryptFile(container.c_str(), "memo.out", form.password), 0) << form.name;
        // Unlike the encryption paths, the decryption output resolves against the working folder,
        // so memo.out lands in elsewhere_; removing it keeps the next form's emptiness check
        // valid.
        EXPECT_EQ(readFile(elsewhere_.file("memo.out")), "memo") << form.name;
        fs::remove(elsewhere_.file("memo.out"));

        char** hostIds = nullptr;
        int count = 0;
        // hostIds and count are filled through references; the one id sealed in is this
        // computer's. Each id is released with free() and the array with delete[].
        sdk_.getEncryptedDocumentHostIds(container.c_str(), hostIds, count, nullptr);
        ASSERT_EQ(count, 1) << form.name;
        EXPECT_STREQ(hostIds[0], mine.c_str()) << form.name;
        std::free(hostIds[0]);
        delete[] hostIds;
    }
    deleteContact(contacts[0]);
}

TEST_F(InstalledCopy, BufferFormsRoundTrip) {
    const std::string mine = thisComputer();
    const char* idArray[] = {mine.c_str()};
    std::vector<char*> idVector = {const_cast<char*>(mine.c_str())};
    ContactVector contacts = {newContact({"Me", "Self", "me@x.y", mine, "Home"})};
    const std::string plain = "message body";
    const int size = static_cast<int>(plain.size());
    struct Form {
        const char* name;
        std::function<int(void**, int*)> encrypt;
    };
    const std::vector<Form> forms = {
        {"array", [&](void** out, int* n) { return sdk_.encryptBlobArray(plain.data(), size, out, n, idArray, 1, nullptr, nullptr); }},
        {"vector", [&](void** out, int* n) { return sdk_.encryptBlobVector(plain.data(), size, out, n, &idVector, nullptr, nullptr); }},
        {"contacts", [&](void** out, int* n) { return sdk_.encryptBlobContacts(plain.data(), size, out, n, &contacts, nullptr, nullptr); }},
    };
    for (const auto& form : forms) {
        void* sealed = nullptr;
        int sealedSize = 0;
        ASSERT_EQ(form.encrypt(&sealed, &sealedSize), 0) << form.name;
        void* opened = nullptr;
        int openedSize = 0;
        ASSERT_EQ(sdk_.decryptBlob(sealed, sealedSize, &opened, &openedSize, nullptr, nullptr), 0) << form.name;
        EXPECT_EQ(std::string(static_cast<char*>(opened), static_cast<std::size_t>(openedSize)), plain);
        // Both buffers the library returned are released with free().
        std::free(sealed);
        std::free(opened);
    }
    deleteContact(contacts[0]);
}

TEST(LibraryLocation, IsTheLibraryFolderOnlyUnderItsOwnFileName) {
    TempFolder folder;
    const fs::path renamed = folder.path() / "libSelvaneRenamed.so";
    fs::copy_file(SELVANE_API_LIBRARY, renamed);
    // /proc/self/exe gives the running test program's path, and its folder is what a renamed
    // library copy is expected to report.
    const std::string programFolder = folderOf(fs::read_symlink("/proc/self/exe"));
    struct Case {
        fs::path library;
        std::string expected;
    };
    // Under its own file name the library reports its own folder; under another name it reports
    // the program's folder.
    for (const auto& c : {Case{SELVANE_API_LIBRARY, folderOf(fs::path(SELVANE_API_LIBRARY))},
                          Case{renamed, programFolder}}) {
        LoadedLibrary loaded(c.library);
        ASSERT_NE(loaded.handle(), nullptr) << dlerror();
        Sdk sdk{};
        bindAll(loaded.handle(), sdk);
        const char* location = sdk.getDefaultAddressBookLocation();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(std::string(location), c.expected) << c.library;
        std::free(const_cast<char*>(location));
    }
}

TEST(LibraryLocation, LibraryLoadedByARelativeNameStillReportsAnAbsoluteFolder) {
    TempFolder folder;
    fs::copy_file(SELVANE_API_LIBRARY, folder.path() / "libSelvane_API.so");
    std::unique_ptr<LoadedLibrary> loaded;
    {
        WorkingFolder cwd(folder.path());
        // The scratch folder is the working folder only while the library loads and is restored
        // before the location is asked for, so a relative answer would point to the wrong place.
        loaded = std::make_unique<LoadedLibrary>("./libSelvane_API.so");
    }
    ASSERT_NE(loaded->handle(), nullptr) << dlerror();
    Sdk sdk{};
    bindAll(loaded->handle(), sdk);
    const char* location = sdk.getDefaultAddressBookLocation();
    ASSERT_NE(location, nullptr);
    // The answer is the absolute scratch folder with a trailing slash.
    EXPECT_EQ(std::string(location), folder.path().string() + "/");
    std::free(const_cast<char*>(location));
}

}  // namespace
}  // namespace selvane::sdk::testing
