/*
 * Drives CContactInfoDialog through the headless back end. Each test queues a script for the
 * dialog's caption, runs the dialog, then checks the registry values, the message boxes shown and
 * the addresses the recording opener received. The fixture gives every test its own registry
 * folder, so values are absent unless storeValues writes them. Expected message boxes are answered
 * with ui->answer, and pending() is checked to be zero after the runs.
 */
#include "selvane/contacts/contact_info_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contact_dialog_fixture.h"
#include "selvane/contacts/web_form.h"
#include "selvane/engine/engine.h"

namespace selvane::testing {
namespace {

using contacts::CContactInfoDialog;
using ui::DialogDriver;

// The caption is the caption word followed by the dialog's fixed suffix.
constexpr char kSelvaneCaption[] = "Selvane - Send Contact Information";
// A fixed form address, so expected addresses do not depend on the configured server.
constexpr char kForm[] = "https://forms.test/Emails/TobrinEmail/Registration.aspx";

void Fill(DialogDriver& d, const std::string& first, const std::string& last,
          const std::string& email) {
    d.type(CContactInfoDialog::kFirstName, first);
    d.type(CContactInfoDialog::kLastName, last);
    d.type(CContactInfoDialog::kEmail, email);
}

class ContactInfoDialogTest : public ContactDialogTest {
protected:
    // Its targets() lists each address OpenWebForm handed to the shell.
    RecordingOpener opener{temp.path()};

    int run(const std::string& word = "Selvane") {
        CContactInfoDialog dialog(word, kForm);
        return dialog.DoModal();
    }
};

// With no key, the load writes the defaults (save true, empty texts); the empty location matches
// no fixed choice, so Other is selected and its field enabled.
TEST_F(ContactInfoDialogTest, FirstUseCreatesTheKeyAndOffersAnEmptyOtherLocation) {
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        ui::Window& w = d.window();
        EXPECT_EQ(w.text(CContactInfoDialog::kFirstName), "");
        EXPECT_EQ(w.text(CContactInfoDialog::kLastName), "");
        EXPECT_EQ(w.text(CContactInfoDialog::kEmail), "");
        ASSERT_EQ(w.itemCount(CContactInfoDialog::kLocation), 4);
        EXPECT_EQ(w.itemText(CContactInfoDialog::kLocation, 0), "Home");
        EXPECT_EQ(w.itemText(CContactInfoDialog::kLocation, 3), "Other");
        EXPECT_EQ(w.currentIndex(CContactInfoDialog::kLocation), CContactInfoDialog::kOther);
        EXPECT_TRUE(w.isEnabled(CContactInfoDialog::kOwnLocation));
        EXPECT_EQ(w.text(CContactInfoDialog::kOwnLocation), "");
        EXPECT_TRUE(w.isChecked(CContactInfoDialog::kSave));
        d.click(ui::kIdCancel);
    });
    EXPECT_EQ(run(), ui::kIdCancel);
    EXPECT_EQ(ui->pending(), 0u);

    using Values = std::map<std::string, std::optional<std::string>>;
    // Cancel still leaves the defaults the load wrote, with the flag spelled "TRUE".
    EXPECT_EQ(allStored(), (Values{{"SaveContactInfo", "TRUE"},
                                   {"ContactFName", ""},
                                   {"ContactLName", ""},
                                   {"ContactEmail", ""},
                                   {"ContactLocation", ""}}));
    EXPECT_TRUE(opener.targets().empty());
}

struct LocationCase {
    const char* stored;
    int choice;
    bool ownEnabled;
    const char* ownText;
};

TEST_F(ContactInfoDialogTest, StoredLocationPicksTheChoice) {
    // Matching ignores case and outer blanks; text with more words, such as "Home office", is no
    // fixed choice and lands in the Other field.
    const LocationCase cases[] = {
        {"Home", CContactInfoDialog::kHome, false, ""},
        {"oFFicE", CContactInfoDialog::kOffice, false, ""},
        {"  laptop ", CContactInfoDialog::kLaptop, false, ""},
        {"Home office", CContactInfoDialog::kOther, true, "Home office"},
        {"Boat", CContactInfoDialog::kOther, true, "Boat"},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.stored);
        // "True" is one of the accepted spellings, and the first name's blanks are trimmed on
        // display.
        storeValues({{"SaveContactInfo", "True"},
                     {"ContactFName", "  Ada "},
                     {"ContactLName", "Lovelace"},
                     {"ContactEmail", "ada@example.org"},
                     {"ContactLocation", c.stored}});
        ui->inDialog(kSelvaneCaption, [&](DialogDriver& d) {
            ui::Window& w = d.window();
            EXPECT_EQ(w.text(CContactInfoDialog::kFirstName), "Ada");
            EXPECT_EQ(w.text(CContactInfoDialog::kLastName), "Lovelace");
            EXPECT_EQ(w.text(CContactInfoDialog::kEmail), "ada@example.org");
            EXPECT_EQ(w.currentIndex(CContactInfoDialog::kLocation), c.choice);
            EXPECT_EQ(w.isEnabled(CContactInfoDialog::kOwnLocation), c.ownEnabled);
            EXPECT_EQ(w.text(CContactInfoDialog::kOwnLocation), c.ownText);
            EXPECT_TRUE(w.isChecked(CContactInfoDialog::kSave));
            d.click(ui::kIdCancel);
        });
        // Each pass overwrites all five values, so one case cannot leak into the next.
        run();
    }
    EXPECT_EQ(ui->pending(), 0u);
}

TEST_F(ContactInfoDialogTest, SaveFlagOffShowsNothingStored) {
    // Names are stored, yet with the flag off none is shown and Home is preselected with its field
    // disabled.
    storeValues({{"ContactFName", "Ada"}, {"ContactLocation", "Boat"}});
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                              contacts::kContactInfoKey, key),
              platform::ERROR_SUCCESS);
    // "FALSE", and a flag that cannot be read as text, both mean "not saved".
    ASSERT_EQ(key.WriteString("SaveContactInfo", "FALSE"), platform::ERROR_SUCCESS);
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        ui::Window& w = d.window();
        EXPECT_EQ(w.text(CContactInfoDialog::kFirstName), "");
        EXPECT_EQ(w.currentIndex(CContactInfoDialog::kLocation), CContactInfoDialog::kHome);
        EXPECT_FALSE(w.isEnabled(CContactInfoDialog::kOwnLocation));
        EXPECT_EQ(w.text(CContactInfoDialog::kOwnLocation), "");
        // The save box is ticked even though the stored flag is off.
        EXPECT_TRUE(w.isChecked(CContactInfoDialog::kSave));
        d.click(ui::kIdCancel);
    });
    run();
    // A number-typed flag is expected to read as not saved as well, since a flag read error gives
    // false.
    ASSERT_EQ(key.WriteDword("SaveContactInfo", 1), platform::ERROR_SUCCESS);
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(CContactInfoDialog::kFirstName), "");
        d.click(ui::kIdCancel);
    });
    run();
    EXPECT_EQ(ui->pending(), 0u);
}

TEST_F(ContactInfoDialogTest, OnlyOtherEnablesAndFocusesTheOwnLocation) {
    // Without a stored flag saving counts as on, so Home is selected and the Other field starts
    // disabled.
    storeValues({{"ContactLocation", "Home"}});
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        ui::Window& w = d.window();
        d.choose(CContactInfoDialog::kLocation, "Other");
        EXPECT_TRUE(w.isEnabled(CContactInfoDialog::kOwnLocation));
        EXPECT_EQ(w.focus(), CContactInfoDialog::kOwnLocation);
        d.choose(CContactInfoDialog::kLocation, "Laptop");
        EXPECT_FALSE(w.isEnabled(CContactInfoDialog::kOwnLocation));
        d.click(ui::kIdCancel);
    });
    run();
    EXPECT_EQ(ui->pending(), 0u);
}

struct RefusalCase {
    const char* first;
    const char* last;
    const char* email;
    const char* own;  // chosen "Other" with this text when not null
    const char* message;
    int focus;
    const char* fieldAfter;  // the refused field's text, trimmed
};

TEST_F(ContactInfoDialogTest, OkRefusesTheFirstBadFieldAndStaysOpen) {
    // One case per check, in the order the checks run; fieldAfter is the trimmed text written back
    // into the refused field.
    const RefusalCase cases[] = {
        {"  ", "Lovelace", "ada@example.org", nullptr, "First Name Cannot be blank.",
         CContactInfoDialog::kFirstName, ""},
        {"Ada", "", "", nullptr, "Last Name Cannot be blank.", CContactInfoDialog::kLastName, ""},
        {"Ada", "Lovelace", " ", nullptr, "Email address cannot be blank.",
         CContactInfoDialog::kEmail, ""},
        {"Ada", "Lovelace", " ada@example ", nullptr, "Please enter valid email address",
         CContactInfoDialog::kEmail, "ada@example"},
        {"Ada", "Lovelace", "ada.example.org", nullptr, "Please enter valid email address",
         CContactInfoDialog::kEmail, "ada.example.org"},
        {"Ada", "Lovelace", "ada@example.org", "   ", "Location Cannot be blank.",
         CContactInfoDialog::kOwnLocation, ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.message);
        // The caption word "Tobrin" is used so the message box title can be told apart from the
        // dialog caption.
        ui->inDialog("Tobrin - Send Contact Information", [&](DialogDriver& d) {
            Fill(d, c.first, c.last, c.email);
            d.choose(CContactInfoDialog::kLocation, c.own ? "Other" : "Home");
            if (c.own) d.type(CContactInfoDialog::kOwnLocation, c.own);
            d.click(ui::kIdOk);
            EXPECT_FALSE(d.ended());
            EXPECT_EQ(d.window().focus(), c.focus);
            EXPECT_EQ(d.window().text(c.focus), c.fieldAfter);
            d.click(ui::kIdCancel);
        });
        // Each refusal shows one message box, answered with OK.
        ui->answer(ui::kAnswerOk, c.message);
        run("Tobrin");
        ASSERT_FALSE(ui->messageBoxes().empty());
        const ui::MessageBoxRecord& box = ui->messageBoxes().back();
        EXPECT_EQ(box.text, c.message);
        // RefuseField titles the box with the caption word alone, not the dialog caption.
        EXPECT_EQ(box.caption, "Tobrin");
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    }
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_TRUE(opener.targets().empty());
}

TEST_F(ContactInfoDialogTest, OkSavesAndOpensTheEncodedAddress) {
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        // Blanks around every field are trimmed before checking, saving and sending.
        Fill(d, "  Mary Ann ", "O'Neil & Sons", " m.a+x@example.org ");
        d.choose(CContactInfoDialog::kLocation, "Other");
        d.type(CContactInfoDialog::kOwnLocation, " Café #2 ");
        d.click(ui::kIdOk);
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.window().text(CContactInfoDialog::kFirstName), "Mary Ann");
    });
    EXPECT_EQ(run(), ui::kIdOk);
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_TRUE(ui->messageBoxes().empty());

    const std::string hostId = engine::hostIdText();
    // The Computer ID is expected as lowercase hex without a leading zero and with at most eight
    // digits.
    EXPECT_THAT(hostId, ::testing::MatchesRegex("[1-9a-f][0-9a-f]{0,7}"));
    // Spaces, apostrophe, "&", "+", "@" and "#" are escaped while "." stays; "é" is two UTF-8
    // bytes and so two escapes. The key order follows onOk: hostid first, version last.
    EXPECT_THAT(opener.targets(),
                ::testing::ElementsAre(std::string(kForm) + "?hostid=" + hostId +
                                       "&fname=Mary%20Ann&lname=O%27Neil%20%26%20Sons"
                                       "&email=m.a%2Bx%40example.org&location=Caf%C3%A9%20%232"
                                       "&version=38"));

    using Values = std::map<std::string, std::optional<std::string>>;
    // The trimmed values are what gets saved.
    EXPECT_EQ(allStored(), (Values{{"SaveContactInfo", "TRUE"},
                                   {"ContactFName", "Mary Ann"},
                                   {"ContactLName", "O'Neil & Sons"},
                                   {"ContactEmail", "m.a+x@example.org"},
                                   {"ContactLocation", "Café #2"}}));
}

TEST_F(ContactInfoDialogTest, ComputerIdFollowsTheMachineIdentity) {
    // Another computer's identity gives another Computer ID in the address.
    const std::string own = engine::hostIdText();
    // A different machine-id file gives a different hostIdText, and the address must carry the new
    // value, since onOk reads it at OK time.
    WriteFile(temp / "machine-id", "0123456789abcdef0123456789abcdef\n");
    ScopedEnv machine("SELVANE_MACHINE_ID_FILE", temp / "machine-id");
    const std::string other = engine::hostIdText();
    ASSERT_NE(own, other);

    storeValues({{"ContactFName", "Ada"},
                 {"ContactLName", "Lovelace"},
                 {"ContactEmail", "ada@example.org"},
                 {"ContactLocation", "office"}});
    // No save flag is stored, so the stored values fill the dialog and OK passes every check
    // without typing.
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) { d.click(ui::kIdOk); });
    run();
    ASSERT_EQ(opener.targets().size(), 1u);
    // The stored "office" is matched to Office and sent with its canonical capital.
    EXPECT_EQ(opener.targets()[0], std::string(kForm) + "?hostid=" + other +
                                       "&fname=Ada&lname=Lovelace&email=ada%40example.org"
                                       "&location=Office&version=38");
}

TEST_F(ContactInfoDialogTest, UntickedSaveLeavesTheRegistryAsItWas) {
    storeValues({{"SaveContactInfo", "TRUE"},
                 {"ContactFName", "Ada"},
                 {"ContactLName", "Lovelace"},
                 {"ContactEmail", "ada@example.org"},
                 {"ContactLocation", "Laptop"}});
    const auto before = allStored();
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        Fill(d, "Grace", "Hopper", "grace@example.org");
        d.choose(CContactInfoDialog::kLocation, "Home");
        // Clicking the box unticks it, since onInit always ticks it.
        d.click(CContactInfoDialog::kSave);
        EXPECT_FALSE(d.window().isChecked(CContactInfoDialog::kSave));
        d.click(ui::kIdOk);
    });
    run();
    // Nothing is written, yet the typed values are still sent.
    EXPECT_EQ(allStored(), before);
    ASSERT_EQ(opener.targets().size(), 1u);
    EXPECT_THAT(opener.targets()[0], ::testing::HasSubstr("&fname=Grace&lname=Hopper"));

    // A second run shows the earlier stored values, not the ones sent.
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(CContactInfoDialog::kFirstName), "Ada");
        EXPECT_EQ(d.window().currentIndex(CContactInfoDialog::kLocation),
                  CContactInfoDialog::kLaptop);
        d.click(ui::kIdCancel);
    });
    run();
    EXPECT_EQ(ui->pending(), 0u);
}

TEST_F(ContactInfoDialogTest, CancelStoresAndOpensNothing) {
    storeValues({{"ContactFName", "Ada"}, {"ContactLocation", "Home"}});
    const auto before = allStored();
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        Fill(d, "Grace", "Hopper", "grace@example.org");
        // Escape is expected to end the dialog as Cancel, so onOk never runs.
        d.pressEscape();
    });
    EXPECT_EQ(run(), ui::kIdCancel);
    EXPECT_EQ(allStored(), before);
    EXPECT_TRUE(opener.targets().empty());
}

}  // namespace

// Separate fixture: the opener here fails like a desktop without a browser.
class ContactInfoShellFailureTest : public ContactDialogTest {};

TEST_F(ContactInfoShellFailureTest, FailingShellShowsTheAddressAndStillCloses) {
    // Given a second argument, the opener reports failure, as the warning checked below shows.
    RecordingOpener failing(temp.path(), 3);
    storeValues({{"ContactFName", "Ada"},
                 {"ContactLName", "Lovelace"},
                 {"ContactEmail", "ada@example.org"},
                 {"ContactLocation", "Home"}});
    ui->inDialog("Tobrin - Send Contact Information",
                 [](DialogDriver& d) { d.click(ui::kIdOk); });
    // The answer names only the opening words of the warning, whose full text holds the address.
    ui->answer(ui::kAnswerOk, "An error occurred. Please browse ");
    contacts::CContactInfoDialog dialog("Tobrin", kForm);
    // The dialog still ends with OK after the warning.
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(ui->pending(), 0u);

    ASSERT_EQ(failing.targets().size(), 1u);
    ASSERT_EQ(ui->messageBoxes().size(), 1u);
    const ui::MessageBoxRecord& box = ui->messageBoxes()[0];
    // The warning carries the exact address that was attempted.
    EXPECT_EQ(box.text, "An error occurred. Please browse " + failing.targets()[0] +
                            "\nmanually from your Web browser!");
    EXPECT_EQ(box.caption, "Tobrin");
    EXPECT_EQ(box.icon, ui::Icon::Warning);
}

TEST_F(ContactInfoShellFailureTest, UnwritableRegistryIsReportedAndTheFormStillOpens) {
    RecordingOpener opener(temp.path());
    // A file where the registry folder should be: nothing can be created there.
    WriteFile(temp / "blocked", "");
    ScopedEnv blocked("SELVANE_REGISTRY_DIR", temp / "blocked/registry");
    ui->inDialog(kSelvaneCaption, [](DialogDriver& d) {
        Fill(d, "Ada", "Lovelace", "ada@example.org");
        d.choose(CContactInfoDialog::kLocation, "Home");
        d.click(ui::kIdOk);
    });
    // The load's own failed write is not reported, so the only box expected is the save warning.
    ui->answer(ui::kAnswerOk, "Your contact information couldn't be saved.");
    contacts::CContactInfoDialog dialog("Selvane", kForm);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(ui->pending(), 0u);
    EXPECT_EQ(ui->messageBoxes().at(0).caption, "Selvane");
    // The form still opens after the failed save.
    EXPECT_EQ(opener.targets().size(), 1u);
}

}  // namespace selvane::testing
