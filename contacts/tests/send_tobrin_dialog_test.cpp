/*
 * Tests the Send Tobrin dialog by queuing a script for its window with ui->inDialog, then opening
 * it with run() and checking the return code, the stored values and the addresses the
 * RecordingOpener logged. The script must be queued before run(), because DoModal blocks until the
 * script ends the dialog. Stored values are seeded with storeValues and read back with storedValue
 * or allStored. ui->pending() returning zero shows that the queued script really ran.
 */
#include "selvane/contacts/send_tobrin_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contact_dialog_fixture.h"

namespace selvane::testing {
namespace {

using contacts::CSendTobrinDialog;
using ui::DialogDriver;

constexpr char kCaption[] = "Selvane - Send Tobrin";
constexpr char kForm[] = "https://forms.test/ASP/TobrinSendInfoEmail.aspx";

class SendTobrinDialogTest : public ContactDialogTest {
protected:
    // Built from the fixture's temp folder, it stays in place for the whole test, so any address
    // the dialog opens is only logged.
    RecordingOpener opener{temp.path()};

    // A fresh dialog is built on each call, with kForm as its form address, which is why the
    // expected targets begin with kForm.
    int run() {
        CSendTobrinDialog dialog("Selvane", kForm);
        return dialog.DoModal();
    }
};

// With nothing stored, the fields are empty and the save box is ticked, and even a cancel writes
// SaveContactInfo as "TRUE" while opening nothing.
TEST_F(SendTobrinDialogTest, FirstUseCreatesTheKeyAndTicksSave) {
    ui->inDialog(kCaption, [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(CSendTobrinDialog::kFirstName), "");
        EXPECT_EQ(d.window().text(CSendTobrinDialog::kEmail), "");
        EXPECT_TRUE(d.window().isChecked(CSendTobrinDialog::kSave));
        d.click(ui::kIdCancel);
    });
    EXPECT_EQ(run(), ui::kIdCancel);
    EXPECT_EQ(storedValue("SaveContactInfo"), "TRUE");
    EXPECT_TRUE(opener.targets().empty());
}

// "no" is not a true save flag, so the stored first name "Ada" is not shown and the box is left
// unticked.
TEST_F(SendTobrinDialogTest, SaveFlagOffLeavesFieldsEmptyAndBoxUnticked) {
    storeValues({{"SaveContactInfo", "no"}, {"ContactFName", "Ada"}});
    ui->inDialog(kCaption, [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(CSendTobrinDialog::kFirstName), "");
        EXPECT_FALSE(d.window().isChecked(CSendTobrinDialog::kSave));
        d.click(ui::kIdCancel);
    });
    run();
    EXPECT_EQ(ui->pending(), 0u);
}

// The typed " Ada Augusta " is trimmed both in the query and in the store. The space becomes %20
// and "@" becomes %40, and only four keys are sent, so the location is not among them and its
// stored value stays.
TEST_F(SendTobrinDialogTest, SubmissionKeepsTheStoredLocationAndSendsFourKeys) {
    storeValues({{"SaveContactInfo", "TRUE"},
                 {"ContactFName", "Ada"},
                 {"ContactLName", "Lovelace"},
                 {"ContactEmail", "ada@example.org"},
                 {"ContactLocation", "Home office"}});
    ui->inDialog(kCaption, [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(CSendTobrinDialog::kFirstName), "Ada");
        d.type(CSendTobrinDialog::kFirstName, " Ada Augusta ");
        d.click(ui::kIdOk);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(run(), ui::kIdOk);
    EXPECT_THAT(opener.targets(),
                ::testing::ElementsAre(std::string(kForm) +
                                       "?fname=Ada%20Augusta&lname=Lovelace"
                                       "&email=ada%40example.org&version=38"));
    EXPECT_EQ(storedValue("ContactFName"), "Ada Augusta");
    EXPECT_EQ(storedValue("ContactLocation"), "Home office");
    EXPECT_EQ(storedValue("SaveContactInfo"), "TRUE");
}

// The stored "TRUE" ticks the box and clicking kSave unticks it, so the form is still opened once
// but no stored value changes.
TEST_F(SendTobrinDialogTest, UntickedSaveWritesNothing) {
    storeValues({{"SaveContactInfo", "TRUE"}, {"ContactFName", "Ada"}});
    const auto before = allStored();
    ui->inDialog(kCaption, [](DialogDriver& d) {
        d.type(CSendTobrinDialog::kFirstName, "Grace");
        d.type(CSendTobrinDialog::kLastName, "Hopper");
        d.type(CSendTobrinDialog::kEmail, "grace@example.org");
        d.click(CSendTobrinDialog::kSave);
        d.click(ui::kIdOk);
    });
    run();
    EXPECT_EQ(allStored(), before);
    EXPECT_EQ(opener.targets().size(), 1u);
}

// "ada@localhost" has no full stop, so OK leaves the dialog open with focus on the e-mail field.
TEST_F(SendTobrinDialogTest, AddressWithoutFullStopIsRefused) {
    ui->inDialog(kCaption, [](DialogDriver& d) {
        d.type(CSendTobrinDialog::kFirstName, "Ada");
        d.type(CSendTobrinDialog::kLastName, "Lovelace");
        d.type(CSendTobrinDialog::kEmail, "ada@localhost");
        d.click(ui::kIdOk);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.window().focus(), CSendTobrinDialog::kEmail);
        d.click(ui::kIdCancel);
    });
    // This queues the reply for the message box that the refused OK raises.
    ui->answer(ui::kAnswerOk, "Please enter valid email address");
    run();
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_EQ(ui->messageBoxes().at(0).text, "Please enter valid email address");
    EXPECT_EQ(ui->messageBoxes().at(0).caption, "Selvane");
    EXPECT_TRUE(opener.targets().empty());
}

}  // namespace
}  // namespace selvane::testing
