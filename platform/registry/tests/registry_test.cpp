/*
 * Tests key handles end to end on real hive files. It covers creating and reopening keys, the
 * QueryValue size contract, error codes for missing keys, missing values and wrong types,
 * case-insensitive paths, read-only handles, deletion and enumeration. It also covers two
 * processes writing at once, recovery from a damaged hive, write failures, and the choice of
 * registry folder. The fixture points SELVANE_REGISTRY_DIR into a fresh scratch folder, so each
 * test starts with no hives.
 */
#include "selvane/platform/registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "selvane/platform/atomic_file.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::platform::registry {
namespace {

using testing::ReadFileContent;
using testing::ScopedEnv;
using testing::ScratchFolder;

class PlatformRegistry : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  // Declared after folder_ because it uses that folder's path, and members are built in
  // declaration order.
  ScopedEnv registry_dir_{"SELVANE_REGISTRY_DIR", folder_.File("registry")};
};

TEST_F(PlatformRegistry, StringsAndDwordsRoundTripAcrossKeyHandles) {
  Key key;
  bool created = false;
  // All three levels are created in one call.
  ASSERT_EQ(Key::Create(Root::LocalMachine, "Software\\Quorrin\\Licensing", key, &created), ERROR_SUCCESS);
  EXPECT_TRUE(created);
  EXPECT_EQ(key.WriteDword("RememberInformation", 1), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteString("FromName", "Ann Smith"), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteString("Empty", ""), ERROR_SUCCESS);

  Key again;
  // Creating the same key again reports created false and gives a fresh handle that sees the first
  // handle's writes.
  ASSERT_EQ(Key::Create(Root::LocalMachine, "Software\\Quorrin\\Licensing", again, &created), ERROR_SUCCESS);
  EXPECT_FALSE(created);
  std::uint32_t number = 0;
  EXPECT_EQ(again.ReadDword("RememberInformation", number), ERROR_SUCCESS);
  EXPECT_EQ(number, 1u);
  std::string text;
  EXPECT_EQ(again.ReadString("FromName", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "Ann Smith");
  // An empty string reads back as empty once its NUL is stripped.
  EXPECT_EQ(again.ReadString("Empty", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "");

  // Strings are stored with their terminating NUL, dwords as four bytes.
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(again.QueryValue("FromName", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // Nine characters plus the NUL give 10 bytes.
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(again.QueryValue("RememberInformation", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);

  // The hives are separate and readable text.
  Key user;
  // The key was made only in the local machine hive, so the same path under the current user is
  // missing.
  EXPECT_EQ(Key::Open(Root::CurrentUser, "Software\\Quorrin\\Licensing", Access::Read, user), ERROR_FILE_NOT_FOUND);
  const auto content = ReadFileContent(HivePath(Root::LocalMachine));
  ASSERT_TRUE(content);
  // The hive file is plain text in the format ParseHive reads.
  EXPECT_NE(content->find("\"FromName\" = sz \"Ann Smith\"\n"), std::string::npos) << *content;
  // The expected folder ends in a slash, as FolderOf returns it.
  EXPECT_EQ(FolderOf(HivePath(Root::CurrentUser)), folder_.File("registry") + "/");
}

TEST_F(PlatformRegistry, QueryValueFollowsTheSizeContract) {
  Key key;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE",
                        key),
            ERROR_SUCCESS);
  ASSERT_EQ(key.WriteString("Path", "/opt/office/"), ERROR_SUCCESS);  // 13 bytes with the NUL

  std::uint32_t type = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(key.QueryValue("Path", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 13u);

  // The buffer is prefilled so that any partial copy would show, and 5 bytes cannot hold 13.
  char small[5] = {'#', '#', '#', '#', '#'};
  size = sizeof small;
  EXPECT_EQ(key.QueryValue("Path", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 13u);
  // The type is still reported alongside ERROR_MORE_DATA.
  EXPECT_EQ(type, REG_SZ);

  char exact[13];
  size = sizeof exact;
  // An exact fit succeeds, and the copied NUL lets the buffer compare as a C string.
  EXPECT_EQ(key.QueryValue("Path", nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 13u);
  EXPECT_STREQ(exact, "/opt/office/");

  char roomy[64] = {};
  size = sizeof roomy;
  EXPECT_EQ(key.QueryValue("path", nullptr, roomy, &size), ERROR_SUCCESS);  // names ignore case
  EXPECT_EQ(size, 13u);

  // A buffer without a size is refused.
  EXPECT_EQ(key.QueryValue("Path", nullptr, roomy, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key.QueryValue("Missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // The type alone can be asked for with neither buffer nor size.
  EXPECT_EQ(key.QueryValue("Path", &type, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(PlatformRegistry, MissingKeysValuesAndWrongTypesGiveTheirCodes) {
  Key key;
  // A failed Open leaves the handle closed, so later calls on it give ERROR_INVALID_HANDLE.
  EXPECT_EQ(Key::Open(Root::CurrentUser, "Quorrin\\OutlookSettings\\Defaults", Access::Read, key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.IsOpen());
  std::string text;
  EXPECT_EQ(key.ReadString("DefaultEncrypt", text), ERROR_INVALID_HANDLE);

  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin\\OutlookSettings\\Defaults", key), ERROR_SUCCESS);
  std::uint32_t number = 0;
  EXPECT_EQ(key.ReadString("DefaultEncrypt", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.ReadDword("DefaultEncrypt", number), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(key.WriteString("DefaultEncrypt", "TRUE"), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadDword("DefaultEncrypt", number), ERROR_UNSUPPORTED_TYPE);
  ASSERT_EQ(key.WriteDword("Flag", 7), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadString("Flag", text), ERROR_UNSUPPORTED_TYPE);
  const char three[3] = {1, 2, 3};
  // SetValue takes any size for REG_DWORD; only ReadDword insists on four bytes.
  ASSERT_EQ(key.SetValue("ShortDword", REG_DWORD, three, 3), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadDword("ShortDword", number), ERROR_UNSUPPORTED_TYPE);

  EXPECT_EQ(key.DeleteValue("DefaultEncrypt"), ERROR_SUCCESS);
  // A second delete finds nothing to remove.
  EXPECT_EQ(key.DeleteValue("DefaultEncrypt"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.ReadString("DefaultEncrypt", text), ERROR_FILE_NOT_FOUND);
}

TEST_F(PlatformRegistry, PathsIgnoreLetterCaseAndKeepTheirFirstSpelling) {
  Key created;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin\\OutlookSettings\\ContactInfo", created), ERROR_SUCCESS);
  ASSERT_EQ(created.WriteString("ContactFName", "Ann"), ERROR_SUCCESS);
  Key opened;
  ASSERT_EQ(Key::Open(Root::CurrentUser, "QUORRIN\\outlooksettings\\contactinfo", Access::Read, opened),
            ERROR_SUCCESS);
  // The handle reports the spelling used at creation, not the one used to open it.
  EXPECT_EQ(opened.path(), "Quorrin\\OutlookSettings\\ContactInfo");
  std::string text;
  EXPECT_EQ(opened.ReadString("CONTACTFNAME", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "Ann");

  // One level at a time, as the sender settings are opened.
  Key software;
  Key quorrin;
  Key licensing;
  ASSERT_EQ(Key::Create(Root::LocalMachine, "Software", software), ERROR_SUCCESS);
  // Each CreateSubKey joins onto the parent's stored path, building the full path one level at a
  // time.
  ASSERT_EQ(software.CreateSubKey("Quorrin", quorrin), ERROR_SUCCESS);
  bool created_flag = false;
  ASSERT_EQ(quorrin.CreateSubKey("Licensing", licensing, &created_flag), ERROR_SUCCESS);
  EXPECT_TRUE(created_flag);
  EXPECT_EQ(licensing.path(), "Software\\Quorrin\\Licensing");
  Key found;
  // A two-level relative path in other letter cases opens from a grandparent handle.
  EXPECT_EQ(software.OpenSubKey("quorrin\\LICENSING", Access::Read, found), ERROR_SUCCESS);
}

TEST_F(PlatformRegistry, ReadOnlyKeysRefuseChanges) {
  Key writable;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Outlook\\Options\\Mail", writable),
            ERROR_SUCCESS);
  ASSERT_EQ(writable.WriteDword("EditorPreference", 0x00020001), ERROR_SUCCESS);
  Key reader;
  ASSERT_EQ(Key::Open(Root::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Outlook\\Options\\Mail", Access::Read,
                      reader),
            ERROR_SUCCESS);
  std::uint32_t value = 0;
  EXPECT_EQ(reader.ReadDword("EditorPreference", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0x00020001u);
  Key child;
  // Each change through a handle opened with Access::Read is refused before the hive is touched,
  // and the value read afterwards shows nothing changed.
  EXPECT_EQ(reader.WriteDword("EditorPreference", 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reader.DeleteValue("EditorPreference"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reader.CreateSubKey("Child", child), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reader.DeleteSubKey("Child"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reader.ReadDword("EditorPreference", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0x00020001u);
}

TEST_F(PlatformRegistry, KeysDeleteOnlyWithoutSubkeysAndEnumerate) {
  Key quorrin;
  Key sub;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin", quorrin), ERROR_SUCCESS);
  // Creating a two-level subkey also makes the intermediate key.
  ASSERT_EQ(quorrin.CreateSubKey("OutlookSettings\\Defaults", sub), ERROR_SUCCESS);
  ASSERT_EQ(quorrin.CreateSubKey("OutlookSettings\\ContactInfo", sub), ERROR_SUCCESS);
  ASSERT_EQ(quorrin.WriteString("b", "1"), ERROR_SUCCESS);
  ASSERT_EQ(quorrin.WriteString("A", "2"), ERROR_SUCCESS);

  std::vector<std::string> names;
  ASSERT_EQ(quorrin.EnumSubKeys(names), ERROR_SUCCESS);
  // Only direct children are listed, not grandchildren.
  EXPECT_EQ(names, std::vector<std::string>{"OutlookSettings"});
  Key settings;
  ASSERT_EQ(quorrin.OpenSubKey("OutlookSettings", Access::ReadWrite, settings), ERROR_SUCCESS);
  ASSERT_EQ(settings.EnumSubKeys(names), ERROR_SUCCESS);
  // Subkey names come back sorted, though Defaults was created first.
  EXPECT_EQ(names, (std::vector<std::string>{"ContactInfo", "Defaults"}));
  ASSERT_EQ(quorrin.EnumValues(names), ERROR_SUCCESS);
  // Values keep the order they were written in, so "b" comes before "A".
  EXPECT_EQ(names, (std::vector<std::string>{"b", "A"}));

  // A key that still has subkeys cannot be deleted.
  EXPECT_EQ(quorrin.DeleteSubKey("OutlookSettings"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(quorrin.DeleteSubKey("OutlookSettings\\Missing"), ERROR_FILE_NOT_FOUND);
  // A lowercase name deletes the key stored as "Defaults".
  EXPECT_EQ(settings.DeleteSubKey("defaults"), ERROR_SUCCESS);
  Key gone;
  EXPECT_EQ(Key::Open(Root::CurrentUser, "Quorrin\\OutlookSettings\\Defaults", Access::Read, gone),
            ERROR_FILE_NOT_FOUND);

  // A handle to a key that another handle deleted reports it.
  Key contact;
  ASSERT_EQ(settings.OpenSubKey("ContactInfo", Access::ReadWrite, contact), ERROR_SUCCESS);
  ASSERT_EQ(settings.DeleteSubKey("ContactInfo"), ERROR_SUCCESS);
  // The handle was opened before the deletion, so both writing and reading through it report
  // ERROR_KEY_DELETED.
  EXPECT_EQ(contact.WriteString("ContactFName", "Ann"), ERROR_KEY_DELETED);
  std::string text;
  EXPECT_EQ(contact.ReadString("ContactFName", text), ERROR_KEY_DELETED);
}

// Two forked children each write 40 distinct dwords to one key. Because each write is a locked
// read-modify-write, all 80 must survive.
TEST_F(PlatformRegistry, TwoProcessesWritingAtOnceLoseNothing) {
  Key key;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin\\Stress", key), ERROR_SUCCESS);
  constexpr int kWritesPerProcess = 40;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    // The child leaves through _exit, so it runs none of the exit handlers and static destructors
    // it inherited from the test process.
    if (children[child] == 0) {
      Key own;
      // Each child opens its own handle instead of using the parent's.
      int failures = Key::Open(Root::CurrentUser, "Quorrin\\Stress", Access::ReadWrite, own) != ERROR_SUCCESS;
      for (int i = 0; i < kWritesPerProcess; ++i) {
        const std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
        failures += own.WriteDword(name, static_cast<std::uint32_t>(i)) != ERROR_SUCCESS;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> names;
  ASSERT_EQ(key.EnumValues(names), ERROR_SUCCESS);
  // 2 × 40 = 80 values, none lost to an overlapping write.
  EXPECT_EQ(names.size(), 2u * kWritesPerProcess);
  std::uint32_t value = 0;
  // p1-39 is the second child's last write.
  EXPECT_EQ(key.ReadDword("p1-39", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 39u);
}

TEST_F(PlatformRegistry, DamagedHiveIsKeptAsideAndReadAsEmpty) {
  Key key;
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin\\OutlookSettings\\Defaults", key), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteString("DefaultEncrypt", "TRUE"), ERROR_SUCCESS);
  const std::string hive = HivePath(Root::CurrentUser);
  const std::string damaged = "selvane-registry-hive 1\n[Quorrin]\n\"x\" = sz \"unterminated\n";
  // Overwrites the hive behind the API's back with text whose third line has an unterminated
  // string.
  ASSERT_TRUE(WriteFileAtomically(hive, damaged));

  ::testing::internal::CaptureStderr();
  Key reopened;
  // Opening reads the hive, finds it damaged, moves it aside and reads it as empty, so the key is
  // no longer found.
  const long result = Key::Open(Root::CurrentUser, "Quorrin\\OutlookSettings\\Defaults", Access::Read, reopened);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  // The message on stderr names the line at fault.
  EXPECT_NE(message.find("is damaged (line 3"), std::string::npos) << message;

  std::vector<std::string> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.File("registry"))) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("HKEY_CURRENT_USER.hive.damaged-")) aside.push_back(entry.path().string());
  }
  // Exactly one aside copy exists. It holds the damaged bytes unchanged, and the message names it.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFileContent(aside[0]), damaged);
  EXPECT_NE(message.find(aside[0]), std::string::npos);
  // After the rename, no file remains at the hive's own path.
  EXPECT_FALSE(ReadFileContent(hive));

  // The settings start again from nothing and work normally.
  ASSERT_EQ(Key::Create(Root::CurrentUser, "Quorrin", key), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteString("Fresh", "yes"), ERROR_SUCCESS);
  std::string text;
  EXPECT_EQ(key.ReadString("Fresh", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "yes");
}

TEST_F(PlatformRegistry, WriteFailuresAreReportedAndReadsStillWork) {
  // The registry folder cannot be made: a file stands where it should be.
  ASSERT_TRUE(WriteFileAtomically(folder_.File("blocked"), "file"));
  ScopedEnv dir("SELVANE_REGISTRY_DIR", folder_.File("blocked/registry"));
  Key key;
  // Making the folder under a file fails with ENOTDIR, which FromErrno maps to ERROR_CANTWRITE.
  EXPECT_EQ(Key::Create(Root::CurrentUser, "Quorrin", key), ERROR_CANTWRITE);
  // Reading treats ENOTDIR as a missing hive, so Open reports a missing key rather than a failure.
  EXPECT_EQ(Key::Open(Root::CurrentUser, "Quorrin", Access::Read, key), ERROR_FILE_NOT_FOUND);
}

// Each case sets all three variables; std::nullopt leaves one unset.
TEST(PlatformRegistryFolder, FollowsTheOverrideThenXdgConfigHomeThenHome) {
  const struct {
    std::optional<std::string> override_dir;
    std::optional<std::string> config_home;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {"/r", "/c", "/h", "/r"},
      {std::nullopt, "/c", "/h", "/c/selvane/registry"},
      {"", "", "/h", "/h/.config/selvane/registry"},
      {std::nullopt, std::nullopt, "/h/", "/h/.config/selvane/registry"},
  };
  // The third case shows that empty variables count as unset. The fourth shows that a trailing
  // slash on HOME does not double.
  for (const auto& c : cases) {
    ScopedEnv override_dir("SELVANE_REGISTRY_DIR", c.override_dir);
    ScopedEnv config_home("XDG_CONFIG_HOME", c.config_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(RegistryFolder(), c.expected);
    // The hive file name sits directly inside the chosen folder.
    EXPECT_EQ(HivePath(Root::LocalMachine), c.expected + "/HKEY_LOCAL_MACHINE.hive");
  }
}

}  // namespace
}  // namespace selvane::platform::registry
