// Zoë sends her contact information from the mail program; Bob, on another
// computer, opens the file he received with selvane, which adds her to his
// address book.
#include <gtest/gtest.h>

#include <filesystem>

#include "host_session.h"
#include "outlook_user.h"
#include "selvane/platform/testing/scratch_folder.h"

namespace selvane::e2e {
namespace {

using platform::testing::ReadFileContent;

struct ReceivedFile {
    std::string name;
    std::string content;
};

// Zoë fills in the add-in's contact dialog and sends; what her mail client got.
ReceivedFile SendZoesContactInformation(std::string* zoeId) {
    OutlookUser zoe("zoe-laptop-0123456789abcdef");
    *zoeId = zoe.home.computerId();
    zoe.storeDefault("DefaultEncrypt", "FALSE");
    outlook::host::Window& main = zoe.outlook.openMainWindow();
    EXPECT_TRUE(main.extensionInstalled());
    zoe.ui->inDialog("Selvane - Send Contact Information", [](ui::DialogDriver& d) {
        d.type(1001, "Zo\xC3\xAB Ann");  // a blank and a non-ASCII letter reach the file name
        d.type(1002, "Lovelace");
        d.type(1003, "zoe@example.org");
        d.choose(1004, "Office");
        d.click(ui::kIdOk);
    });
    const UINT command = mailward::testing::CommandId(main, "Send Contact &Information");
    EXPECT_EQ(zoe.outlook.doCommand(main, command).extensionResult, S_OK);
    EXPECT_EQ(zoe.ui->pending(), 0u);
    EXPECT_TRUE(zoe.ui->messageBoxes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(zoe.home.tmp())) << "the contact file outlived the mail";

    const auto mails = zoe.mailsSent();
    if (mails.size() != 1) {
        ADD_FAILURE() << mails.size() << " mails sent";
        return {};
    }
    EXPECT_EQ(mails[0].Value("file_count"), "1");
    return {std::filesystem::path(mails[0].Value("file.path").value_or("")).filename(),
            mails[0].Value("file.content").value_or("")};
}

TEST(EndToEnd, ContactFileFromTheAddinIsImportedBySelvaneOnAnotherComputer) {
    std::string zoeId;
    const ReceivedFile received = SendZoesContactInformation(&zoeId);
    ASSERT_FALSE(received.name.empty());
    const std::string zoeRecord = "Zo\xC3\xAB Ann,Lovelace,zoe@example.org," + zoeId + ",Office";
    EXPECT_EQ(received.content, zoeRecord);

    UserHome bob("bob-desktop-fedcba9876543210");
    ASSERT_NE(bob.computerId(), zoeId);
    bob.installSuite({"selvane"});
    const std::string cy = "Cy,Young,cy@example.net,77,Home";
    WriteFile(bob.addressBook(), cy);
    const std::string saved = bob.path("home/Downloads/" + received.name);
    WriteFile(saved, received.content);

    std::string log;
    EXPECT_EQ(RunScripted(bob, "selvane", {saved}, "answer Ok contains \"New Contact(s) has been added\"\n", &log), 0)
        << log;
    EXPECT_EQ(ReadFileContent(bob.addressBook()), cy + "\n" + zoeRecord);
}

}  // namespace
}  // namespace selvane::e2e
