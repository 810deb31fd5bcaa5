// selvane encrypts a folder tree for two contacts and a password, deleting
// the originals, and hands the containers to the mail client; one contact is
// this very computer, where tobrin opens every container that was mailed,
// given the password. The other contact's computer opens them too; a computer
// that is no recipient does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "selvane/platform/testing/call_record.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "user_home.h"

namespace selvane::e2e {
namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFileContent;

constexpr const char* kPassword = "Tr0ub4dor&3";

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

TEST(EndToEnd, EncryptAndSendOfAFolderTreeReachesTheMailClientAndOpensForTheRecipients) {
    UserHome me("workstation-00112233445566778899");
    UserHome bob("bob-desktop-fedcba9876543210");
    UserHome stranger("somebody-else-5a5a5a5a5a5a5a5a");
    me.installSuite({"selvane", "tobrin"});
    bob.installSuite({"tobrin"});
    stranger.installSuite({"tobrin"});
    WriteFile(me.addressBook(), "Bob,Ray,bob@example.net," + bob.computerId() + ",Office\nMe,Myself,me@example.org," +
                                    me.computerId() + ",Home");
    // Base names differ so that the copies tobrin opens can be told apart.
    const std::string tree = me.path("home/Projects");
    const std::map<std::string, std::string> originals{
        {"plan.txt", "Plan for the quarter\r\nline two\n"},
        {"data/figures.bin", RandomBytes(200 * 1024 + 7, 1)},  // several chunks
        {"data/deep/notes.md", "# Notes\n"},
        {"data/deep/empty.log", ""},
        {"data/Q3 Bericht \xC3\xBC.txt", "blank and umlaut in the name"},
    };
    for (const auto& [name, content] : originals) WriteFile(tree + "/" + name, content);

    std::string log;
    ASSERT_EQ(RunScripted(me, "selvane", {},
                          "dialog \"Selvane\"\n"
                          "  click \"Add Folder...\"\n"
                          "  select 1521 0 1\n"
                          "  click \"-->\"\n"
                          "  expect 1523 count 2\n"
                          "  click \"Delete Original File(s) After Encrypting\"\n"
                          "  click \"Use password For Encryption\"\n"
                          "  type 1516 \"" + std::string(kPassword) + "\"\n"
                          "  type 1518 \"" + std::string(kPassword) + "\"\n"
                          "  click \"Encrypt And &Send\"\n"
                          "  expect 1502 count 0\n"
                          "  click \"E&xit\"\n"
                          "folder \"" + tree + "\"\n",
                          &log, "selvane"),
              0)
        << log;

    // Every container lies where its original was and went out in the one mail.
    std::map<std::string, std::string> containers;  // path -> bytes on disk
    for (const auto& [name, content] : originals) {
        EXPECT_FALSE(fs::exists(tree + "/" + name)) << name << " was not deleted";
        const std::string path = tree + "/" + name + ".qrn";
        const auto bytes = ReadFileContent(path);
        ASSERT_TRUE(bytes) << path;
        containers[path] = *bytes;
    }
    std::vector<platform::testing::RecordedCall> mails;
    for (auto& call : platform::testing::ReadCallRecords(me.mailRecord())) {
        if (call.name == "MAPISendMail") mails.push_back(std::move(call));
    }
    ASSERT_EQ(mails.size(), 1u);
    const auto addresses = mails[0].Values("recipient.address");
    EXPECT_EQ(std::set<std::optional<std::string>>(addresses.begin(), addresses.end()),
              (std::set<std::optional<std::string>>{"SMTP:bob@example.net", "SMTP:me@example.org"}));
    const auto paths = mails[0].Values("file.path");
    const auto contents = mails[0].Values("file.content");
    ASSERT_EQ(paths.size(), containers.size());
    ASSERT_EQ(contents.size(), paths.size());
    std::vector<std::string> received;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(paths[i] && containers.count(*paths[i])) << paths[i].value_or("(none)");
        EXPECT_TRUE(contents[i] == containers[*paths[i]]) << *paths[i] << " differs from what lies on disk";
        received.push_back(me.path("home/Mail/" + fs::path(*paths[i]).filename().string()));
        WriteFile(received.back(), contents[i].value_or(""));
    }

    // Opened as the mail arrived, each by a tobrin of its own (each waits for
    // its viewer, then deletes its copy). The other recipient opens one too;
    // someone who is no recipient is refused without being asked for it.
    const std::string typePassword = "dialog \"Tobrin - Password Protected File\"\n"
                                     "  type 1201 \"" + std::string(kPassword) + "\"\n"
                                     "  click \"OK\"\n";
    std::vector<std::unique_ptr<ScriptedRun>> runs;
    for (std::size_t i = 0; i < received.size(); ++i) {
        runs.push_back(std::make_unique<ScriptedRun>(me, "tobrin", std::vector<std::string>{received[i]},
                                                     typePassword, "tobrin" + std::to_string(i)));
    }
    const std::string figures = me.path("home/Mail/figures.bin.qrn");
    ScriptedRun bobsRun(bob, "tobrin", {figures}, typePassword, "tobrin");
    ScriptedRun strangersRun(stranger, "tobrin", {figures},
                             "answer Cancel contains \"You need to obtain authorization\"\n", "tobrin");
    for (auto& run : runs) EXPECT_EQ(run->wait(), 0) << run->log();
    EXPECT_EQ(bobsRun.wait(), 0) << bobsRun.log();
    EXPECT_EQ(strangersRun.wait(), 1) << strangersRun.log();
    ExpectSameFiles(FolderContent(bob.opened()),
                    {{FirstCopyName("figures.bin", ".bin"), originals.at("data/figures.bin")}});
    EXPECT_TRUE(FilesIn(stranger.opened()).empty());
    EXPECT_TRUE(fs::is_empty(stranger.tmp()));

    std::map<std::string, std::string> expected;
    for (const auto& [name, content] : originals) {
        const fs::path original(name);
        expected[FirstCopyName(original.filename(), original.extension())] = content;
    }
    ExpectSameFiles(FolderContent(me.opened()), expected);
    EXPECT_TRUE(fs::is_empty(me.tmp())) << "decrypted copies left behind";
}

}  // namespace
}  // namespace selvane::e2e
