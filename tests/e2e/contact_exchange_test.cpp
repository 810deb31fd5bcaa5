// Ada sends her contact information from the mail program; Bob, on another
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

// Ada fills in the add-in's contact dialog and sends; what her mail client got.
ReceivedFile SendAdasContactInformation(std::string* adaId) {
    OutlookUser ada("ada-laptop-0123456789abcdef");
    *adaId = ada.home.computerId();
    ada.storeDefault("DefaultEncrypt", "FALSE");
    outlook::host::Window& main = ada.outlook.openMainWindow();
    EXPECT_TRUE(main.extensionInstalled());
    ada.ui->inDialog("Selvane - Send Contact Information", [](ui::DialogDriver& d) {
        d.type(1001, "Ada");
        d.type(1002, "Lovelace");
        d.type(1003, "ada@example.org");
        d.choose(1004, "Office");
        d.click(ui::kIdOk);
    });
    const UINT command = mailward::testing::CommandId(main, "Send Contact &Information");
    EXPECT_EQ(ada.outlook.doCommand(main, command).extensionResult, S_OK);
    EXPECT_EQ(ada.ui->pending(), 0u);
    EXPECT_TRUE(ada.ui->messageBoxes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(ada.home.tmp())) << "the contact file outlived the mail";

    const auto mails = ada.mailsSent();
    if (mails.size() != 1) {
        ADD_FAILURE() << mails.size() << " mails sent";
        return {};
    }
    EXPECT_EQ(mails[0].Value("file_count"), "1");
    return {std::filesystem::path(mails[0].Value("file.path").value_or("")).filename(),
            mails[0].Value("file.content").value_or("")};
}

TEST(ContactExchange, ContactFileFromTheAddinIsImportedBySelvaneOnAnotherComputer) {
    std::string adaId;
    const ReceivedFile received = SendAdasContactInformation(&adaId);
    ASSERT_FALSE(received.name.empty());
    const std::string adaRecord = "Ada,Lovelace,ada@example.org," + adaId + ",Office";
    EXPECT_EQ(received.content, adaRecord);

    UserHome bob("bob-desktop-fedcba9876543210");
    ASSERT_NE(bob.computerId(), adaId);
    bob.installSuite({"selvane"});
    const std::string cy = "Cy,Young,cy@example.net,77,Home";
    WriteFile(bob.addressBook(), cy);
    const std::string saved = bob.path("home/Downloads/" + received.name);
    WriteFile(saved, received.content);

    std::string log;
    EXPECT_EQ(RunScripted(bob, "selvane", {saved}, "answer Ok contains \"New Contact(s) has been added\"\n", &log), 0)
        << log;
    EXPECT_EQ(ReadFileContent(bob.addressBook()), cy + "\n" + adaRecord);
}

}  // namespace
}  // namespace selvane::e2e
